#include "app/routes.h"

#include "engine/clipboard.h"
#include "engine/held_keys.h"
#include "engine/typing_engine.h"
#include "os/clipboard.h"

bool dispatch_event(const hooks::event_sink_fn& sink, const event_core::Event& event) {
  return sink(&event);
}

void route_action_to_executor::operator()(const Action* action) const {
  execute_action(action, hooks::event_sink, context, engine);
}

bool route_event_to_engine::operator()(const event_core::Event* event) const {
  const bool pass = engine.process_event(event, classifier, route_action_to_executor{context, engine});
  hooks::held_input.take_in_arrival_order(engine.may_hold_keys_back());
  hooks::held_input.hold_behind_engine(engine.holds_a_key_back());
  return pass;
}

void on_clipboard_update::operator()() const {
  if (!context.wants_clipboard_changes() || sysutil::clipboard_written_by_program())
    return;
  const context_state state = context.state;
  if (state == context_state::checking_selection || state == context_state::copying_context) {
    const auto text = sysutil::get_clipboard_text();
    if (!text)
      return;
    event_core::context::clipboard_changed_event changed(*text, hooks::foreground_thread_layout());
    dispatch_event(hooks::event_sink, changed);
  } else {
    // The sequence number first: should the clipboard change again before its writer and contents are read,
    // the number no longer matches and nothing is put back.
    const std::uint32_t sequence = os::clipboard_sequence_number();
    event_core::context::clipboard_changed_late_event changed(sysutil::clipboard_owner_process(), sequence,
                                                              sysutil::save_clipboard());
    dispatch_event(hooks::event_sink, changed);
  }
}
