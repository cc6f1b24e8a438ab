#include "app/routes.h"

#include "engine/clipboard.h"
#include "engine/typing_engine.h"

bool dispatch_event(const hooks::event_sink_fn& sink, const event_core::Event& event) {
  return sink(&event);
}

void route_action_to_executor::operator()(const Action* action) const {
  execute_action(action, hooks::event_sink, context, engine);
}

bool route_event_to_engine::operator()(const event_core::Event* event) const {
  return engine.process_event(event, classifier, route_action_to_executor{context, engine});
}

void on_clipboard_update::operator()() const {
  if (!engine.context.wants_clipboard_changes())
    return;
  const auto text = sysutil::get_clipboard_text();
  if (!text)
    return;
  const context_state state = engine.context.state;
  if (state == context_state::checking_selection || state == context_state::copying_context) {
    event_core::context::clipboard_changed_event changed(*text);
    dispatch_event(hooks::event_sink, changed);
  } else {
    event_core::context::clipboard_changed_late_event changed(*text);
    dispatch_event(hooks::event_sink, changed);
  }
}
