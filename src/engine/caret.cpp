#include "engine/caret.h"

std::optional<caret_position> focused_caret() {
  const std::optional<os::gui_thread_info> info = os::get_gui_thread_info(0);
  if (!info || !info->caret)
    return std::nullopt;
  return caret_position{info->caret, info->caret_rect};
}
