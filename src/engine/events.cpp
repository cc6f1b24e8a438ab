#include "engine/events.h"

#include "engine/word_buffer.h"
#include "keyboard/keystroke.h"
#include "os/message_loop.h"

namespace event_core {

Event::Event() : timestamp(static_cast<std::int64_t>(os::steady_clock_ns())) {}

Event::~Event() = default;

namespace {

libkeyboard::keystroke keystroke_of(std::uint32_t code, std::uint32_t modifiers) {
  libkeyboard::keystroke k;
  k.code = code;
  if (modifiers & modifier_shift)
    k.modifiers |= libkeyboard::kbdshift;
  if (modifiers & modifier_ctrl)
    k.modifiers |= libkeyboard::kbdctrl;
  if (modifiers & modifier_alt)
    k.modifiers |= libkeyboard::kbdalt;
  if (modifiers & modifier_caps_lock)
    k.locks = libkeyboard::lock_caps;
  return k;
}

}  // namespace

libkeyboard::keystroke key_event::scan_keystroke() const {
  return keystroke_of(scan_code, modifiers);
}

libkeyboard::keystroke key_event::vk_keystroke() const {
  return keystroke_of(vk, modifiers);
}

bool key_event::is_breaking_key() const {
  if ((vk >= 0x21 && vk <= 0x28) || vk == 0x2A || vk == 0x2D || vk == 0x2E || vk == 0x5B || vk == 0x5C ||
      vk == 0x90 || vk == 0x91)
    return true;
  const std::uint32_t folded = typing_context::fold_vk(vk);
  return ((modifiers & modifier_alt) && folded != 0x12) || ((modifiers & modifier_ctrl) && folded != 0x11) ||
         ((modifiers & modifier_win) && folded != 0x5B);
}

context::clipboard_changed_event::clipboard_changed_event(std::u16string clipboard_text,
                                                          foreground_layout layout)
    : text(std::move(clipboard_text)), foreground(layout) {}

}  // namespace event_core
