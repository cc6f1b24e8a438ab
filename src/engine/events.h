#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/caret.h"
#include "engine/window_set.h"
#include "os/handles.h"

namespace libkeyboard {
struct keystroke;
}

namespace event_core {

// What a key or mouse event reports: 1 pressed, 2 released.
enum key_action : std::uint8_t { key_down = 1, key_up = 2 };

// Modifier bits of a key event, in the event's own order (not the layout file's order of a keystroke).
enum modifier_flags : std::uint32_t {
  modifier_shift = 1,
  modifier_alt = 2,
  modifier_ctrl = 4,
  modifier_caps_lock = 8,
  modifier_win = 16,
};

// Root of every event and action. The timestamp is the steady clock in nanoseconds, read at construction.
struct Event {
  Event();
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;
  virtual ~Event();

  std::int64_t timestamp;
};

// An event from the hooks: the focus window's process and the focus-window set.
struct system_event : Event {
  std::uint32_t pid = 0;
  window_set windows;
};

struct key_event final : system_event {
  // The event as a layout keystroke keyed by scan code or by virtual key: Shift, Ctrl and Alt in the layout
  // file's bit order, Caps Lock in the lock bits; the Windows key and the keypad navigation bit are never
  // set.
  libkeyboard::keystroke scan_keystroke() const;
  libkeyboard::keystroke vk_keystroke() const;

  // Whether the key ends the word being typed (navigation keys, Windows keys, Ctrl/Alt/Win combinations).
  bool is_breaking_key() const;

  bool is_down() const { return action == key_down; }

  std::uint32_t vk = 0;
  std::uint32_t scan_code = 0;
  os::hkl layout;
  std::uint8_t action = key_up;
  std::uint32_t modifiers = 0;
  // The focused control is a password field: an edit control with the password style.
  bool password_field = false;
  // The image path of the process `pid`, read when the key is taken in; empty when it cannot be read.
  std::u16string process_path;
  // The focused control's caret when the key is taken in, before the application has the key; empty when
  // the system knows of none.
  std::optional<caret_position> caret;
};

// A left or right button press or release; it never carries a process or windows.
struct mouse_event final : system_event {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint8_t action = key_up;
};

namespace hooks {

// The foreground window changed.
struct active_app_changed final : Event {};

}  // namespace hooks

namespace context {

// The layout of the foreground window's thread when the event was made; none without a foreground window.
using foreground_layout = std::optional<os::hkl>;

struct clipboard_changed_event final : Event {
  clipboard_changed_event(std::u16string clipboard_text, foreground_layout layout);

  std::u16string text;
  foreground_layout foreground;
};

struct check_selection_timeout final : Event {};

// The context copy got no answer in time; the focused caret was at `caret` then (empty when the control shows
// no caret the system knows of).
struct copy_context_timeout final : Event {
  explicit copy_context_timeout(foreground_layout layout, std::optional<caret_position> at = std::nullopt)
      : foreground(layout), caret(std::move(at)) {}

  foreground_layout foreground;
  std::optional<caret_position> caret;
};

}  // namespace context

// Selection by exact dynamic type: the record when it is exactly of type T, else null.
template <class T>
const T* exact(const Event* event) {
  return event && typeid(*event) == typeid(T) ? static_cast<const T*>(event) : nullptr;
}

}  // namespace event_core
