#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/hooks.h"
#include "os/handles.h"

class prefs;
class typing_engine;

// What the action executor needs of the shell.
struct action_context {
  std::shared_ptr<::prefs> prefs;
  std::shared_ptr<hooks::windows_hook> keyboard_hook;
  std::shared_ptr<hooks::windows_hook> mouse_hook;
};

// Performs an action, then passes the action itself back through the sink so the engine sees it as an event.
// An action whose input the system refused entirely is not passed back: it was not performed.
void execute_action(const Action* action,
                    const hooks::event_sink_fn& sink,
                    action_context& context,
                    typing_engine& engine);

// What became of a retype.
struct retype_outcome {
  // Some of its input was sent.
  bool sent = false;
  // The system inserted every batch sent.
  bool inserted = true;
  // The focus left the window of the word: what was still to go out was not sent.
  bool focus_moved = false;

  bool performed() const { return inserted && !focus_moved; }
};

// Erases `typed` with one Backspace per unit, switches the layout from `from` to `to` and types
// `replacement`, the modifiers the user holds released around it. Only into the window of the word the
// engine saw last (before any key, the window focused when the retype begins): before each part goes out the
// focus is checked, and once it has moved nothing more is sent.
retype_outcome retype_text(const std::u16string& typed,
                           const std::u16string& replacement,
                           os::hkl from,
                           os::hkl to,
                           const typing_engine& engine);

// A deferred callback that dispatches a fresh event of type E (timestamp of the moment it runs) to a copy of
// the sink.
template <class E>
std::function<void()> post_event(hooks::event_sink_fn sink) {
  return [sink = std::move(sink)] {
    const E event;
    sink(&event);
  };
}
