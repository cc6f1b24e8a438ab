#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace libkeyboard {

// Modifier bits in the layout file's numbering.
inline constexpr std::uint32_t kbdshift = 1;
inline constexpr std::uint32_t kbdctrl = 2;
inline constexpr std::uint32_t kbdalt = 4;

// Lock bits: Caps Lock on; numeric-keypad keys keep their navigation meaning.
inline constexpr std::uint32_t lock_caps = 2;
inline constexpr std::uint32_t lock_numpad_navigation = 1;

// A key with its modifier and lock state; code is a virtual key or a scan code, as the operation says.
struct keystroke {
  std::uint32_t code = 0;
  std::uint32_t modifiers = 0;
  std::uint32_t locks = 0;

  friend bool operator==(const keystroke& a, const keystroke& b) {
    return a.code == b.code && a.modifiers == b.modifiers && a.locks == b.locks;
  }
  friend bool operator!=(const keystroke& a, const keystroke& b) { return !(a == b); }
};

using optional_keystroke = std::optional<keystroke>;
using keystrokes = std::vector<keystroke>;

}  // namespace libkeyboard
