#pragma once

#include <memory>

#include "engine/actions.h"
#include "engine/hooks.h"

class prefs;
class typing_engine;

// What the action executor needs of the shell.
struct action_context {
  std::shared_ptr<::prefs> prefs;
  std::shared_ptr<hooks::windows_hook> keyboard_hook;
  std::shared_ptr<hooks::windows_hook> mouse_hook;
};

// Performs an action, then passes the action itself back through the sink so the engine sees it as an event.
void execute_action(const Action* action,
                    const hooks::event_sink_fn& sink,
                    action_context& context,
                    typing_engine& engine);
