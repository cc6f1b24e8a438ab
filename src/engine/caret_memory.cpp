#include "engine/caret_memory.h"

#include "os/keys.h"

bool caret_memory::backspace_erased_nothing(const event_core::key_event& event) {
  const bool erased_nothing = at_backspace_ && event.caret && *at_backspace_ == *event.caret;
  at_backspace_.reset();
  const std::uint32_t chords =
      event_core::modifier_ctrl | event_core::modifier_alt | event_core::modifier_win;
  if (event.is_down() && event.vk == os::vk_back && !(event.modifiers & chords))
    at_backspace_ = event.caret;
  last_ = event.caret;
  return erased_nothing;
}

void caret_memory::forget() {
  last_.reset();
  at_backspace_.reset();
}
