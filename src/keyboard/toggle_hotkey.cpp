#include "keyboard/toggle_hotkey.h"

#include "os/registry.h"
#include "os/system_parameters.h"

namespace {

const std::u16string toggle_key = u"Keyboard Layout\\Toggle";
const std::u16string hotkey_name = u"Hotkey";
const std::u16string language_hotkey_name = u"Language Hotkey";

// A saved value as it is stored, of whatever type; none when it is missing.
std::optional<os::registry_value> read_saved_value(const std::u16string& name) {
  const std::optional<os::hkey> key = os::open_key(os::hkey_current_user, toggle_key, os::key_query_value);
  if (!key) {
    return std::nullopt;
  }
  std::optional<os::registry_value> value = os::query_value(*key, name);
  os::close_key(*key);
  return value;
}

// Stores the saved value again, or deletes the value when there was none, and makes the system reread the
// hotkeys.
void put_back(const std::optional<os::registry_value>& saved, const std::u16string& name) {
  const std::optional<os::hkey> key = os::open_key(os::hkey_current_user, toggle_key, os::key_set_value);
  if (!key) {
    return;
  }
  if (saved) {
    os::set_value(*key, name, *saved);
  } else {
    os::delete_value(*key, name);
  }
  os::flush_key(*key);
  os::notify_language_toggle_changed();
  os::close_key(*key);
}

}  // namespace

void write_toggle_hotkey(const std::u16string& value, const std::u16string& name) {
  const std::optional<os::hkey> key = os::open_key(os::hkey_current_user, toggle_key, os::key_set_value);
  if (!key) {
    return;
  }
  os::set_string(*key, name, value.substr(0, value.find(u'\0')));
  os::flush_key(*key);
  os::notify_language_toggle_changed();
  os::close_key(*key);
}

toggle_hotkey_backup::~toggle_hotkey_backup() {
  restore();
}

void toggle_hotkey_backup::save_and_set(const std::u16string& value) {
  hotkey = read_saved_value(hotkey_name);
  language_hotkey = read_saved_value(language_hotkey_name);
  write_toggle_hotkey(value, hotkey_name);
  write_toggle_hotkey(value, language_hotkey_name);
  restored = false;
}

void toggle_hotkey_backup::restore() {
  if (restored.exchange(true)) {
    return;
  }
  put_back(hotkey, hotkey_name);
  put_back(language_hotkey, language_hotkey_name);
}
