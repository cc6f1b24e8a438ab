#pragma once

#include <optional>

#include "engine/caret.h"
#include "engine/events.h"

// Where the caret stood at the user's keys, as the system reports it: at the last key, and at a Backspace
// press, which the engine takes to erase a unit before the caret.
class caret_memory {
 public:
  // Takes in a key event's caret. True when the event follows a Backspace press and the caret has not moved
  // since: that Backspace erased nothing (an emptied field, a caret at the text's start), so the text before
  // the caret is not what the engine took it for.
  bool backspace_erased_nothing(const event_core::key_event& event);
  // The caret at the last key; empty when the system knew of none.
  const std::optional<caret_position>& last() const { return last_; }
  // A click or another application in front: the last caret says nothing of the next key's.
  void forget();

 private:
  std::optional<caret_position> last_;
  std::optional<caret_position> at_backspace_;
};
