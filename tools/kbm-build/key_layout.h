#pragma once

#include <memory>
#include <optional>
#include <string>

#include "keyboard/input_source.h"

namespace kbm_build {

// One keyboard layout as the builder reads words through it: the keys that type a text, and the text that
// keys type.
class key_layout {
 public:
  virtual ~key_layout() = default;
  // The scan-code keystrokes that type the text; none when a character cannot be typed.
  virtual std::optional<libkeyboard::keystrokes> keys_for(const std::u16string& text) const = 0;
  // The text the keystrokes type; empty when a key types nothing.
  virtual std::u16string text_for(const libkeyboard::keystrokes& keys) const = 0;
};

// A layout module (a file that exports KbdLayerDescriptor) read through the keyboard library.
std::unique_ptr<key_layout> load_key_layout(const std::u16string& module_file, const std::string& language);

}  // namespace kbm_build
