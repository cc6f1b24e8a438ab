#include "engine/context_tracker.h"

// The machine's transitions are driven from here; until the context capture is built, it stays where the
// engine puts it.
void context_tracker::on_event(const event_core::Event&,
                               const key_predicate&,
                               const word_predicate&,
                               const key_predicate&,
                               const action_sink&) {}
