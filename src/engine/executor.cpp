#include "engine/executor.h"

void execute_action(const Action* action, const hooks::event_sink_fn& sink, action_context&, typing_engine&) {
  sink(action);
}
