#pragma once

#include <cstddef>
#include <string>

#include "os/sim/world.h"

namespace os::sim {

// The one step an edit control can undo, as Windows' edit control keeps it: text erased at `position` and
// the units typed there since. Typing on at the end of the units typed extends the step, and so does erasing
// on beside the text erased while nothing was typed after it; erasing what was typed, or typing or erasing
// elsewhere, begins a new step. So a word's letters erased with Backspace and the letters typed in their
// place are one step: undoing it puts the erased letters back.
struct undo_step {
  std::size_t position = 0;
  std::u16string erased;
  std::size_t typed = 0;
};

// Replaces the field's selection with `text` (empty to erase it), caret after it, and records it in `undo`.
void edit_field(field_state& field, undo_step& undo, const std::u16string& text);
// Ctrl+Z: takes back the step, which then holds what undoing it took away, so that a second Ctrl+Z redoes it.
void undo_field(field_state& field, undo_step& undo);

}  // namespace os::sim
