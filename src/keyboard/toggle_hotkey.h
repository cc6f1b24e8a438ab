#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "os/registry.h"

// The system's layout-switch hotkey: HKCU "Keyboard Layout\Toggle", values "Hotkey" and "Language Hotkey".
struct toggle_hotkey_value {
  static constexpr std::u16string_view alt_shift = u"1";   // Left Alt + Shift
  static constexpr std::u16string_view ctrl_shift = u"2";  // Ctrl + Shift
  static constexpr std::u16string_view none = u"3";        // no hotkey
  static constexpr std::u16string_view grave = u"4";       // the grave accent key
};

// Writes one value of the setting as REG_SZ and makes the system reread the hotkeys. Nothing happens when
// the key does not exist; it is never created.
void write_toggle_hotkey(const std::u16string& value, const std::u16string& name);

// The two values as they were before the program replaced them, restored once: each only where the program's
// write changed it and nobody changed it since.
class toggle_hotkey_backup {
 public:
  toggle_hotkey_backup() = default;
  ~toggle_hotkey_backup();
  toggle_hotkey_backup(const toggle_hotkey_backup&) = delete;
  toggle_hotkey_backup& operator=(const toggle_hotkey_backup&) = delete;

  // Saves both current values, then writes `value` to both.
  void save_and_set(const std::u16string& value);
  // Writes the saved values back as they were stored, of whatever type, or deletes a value that did not
  // exist when saved; a value that no longer holds what the program wrote (the user changed the setting
  // while the program ran) is left as it is. Only the first call after a save does anything, whichever
  // thread makes it.
  void restore();

 private:
  // One value before and after the program's write, as stored, whatever their type; none while missing.
  struct change {
    std::optional<os::registry_value> saved;
    std::optional<os::registry_value> written;
  };

  change hotkey;
  change language_hotkey;
  std::atomic<bool> restored{true};
};
