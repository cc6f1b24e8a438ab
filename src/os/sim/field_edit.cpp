#include "os/sim/field_edit.h"

#include <algorithm>

namespace os::sim {

void edit_field(field_state& field, undo_step& undo, const std::u16string& text) {
  const std::size_t from = std::min(field.caret, field.anchor);
  const std::size_t to = std::max(field.caret, field.anchor);
  const std::u16string erased = field.text.substr(from, to - from);
  const bool open = undo.typed > 0 || !undo.erased.empty();
  if (!text.empty() && erased.empty() && open && from == undo.position + undo.typed) {
    undo.typed += text.size();
  } else if (text.empty() && undo.typed == 0 && !undo.erased.empty() && to == undo.position) {
    undo.erased.insert(0, erased);
    undo.position = from;
  } else if (text.empty() && undo.typed == 0 && !undo.erased.empty() && from == undo.position) {
    undo.erased += erased;
  } else if (!text.empty() || !erased.empty()) {
    undo = undo_step{from, erased, text.size()};
  }
  field.text.replace(from, to - from, text);
  field.caret = field.anchor = from + text.size();
}

void undo_field(field_state& field, undo_step& undo) {
  if (undo.typed == 0 && undo.erased.empty()) {
    return;
  }
  const std::size_t typed =
      std::min(undo.typed, field.text.size() - std::min(undo.position, field.text.size()));
  const std::size_t position = std::min(undo.position, field.text.size());
  std::u16string taken = field.text.substr(position, typed);
  field.text.replace(position, typed, undo.erased);
  field.caret = field.anchor = position + undo.erased.size();
  undo = undo_step{position, std::move(taken), undo.erased.size()};
}

}  // namespace os::sim
