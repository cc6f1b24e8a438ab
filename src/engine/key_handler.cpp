#include "engine/typing_engine.h"

// The key handler's decisions (SingleShift, manual conversion, automatic correction) are made here; until
// they are, every key passes.
bool typing_engine::on_key_event(const event_core::key_event&, LayoutClassifier&, const action_sink&) {
  return true;
}
