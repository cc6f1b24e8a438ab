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

bool same_value(const std::optional<os::registry_value>& a, const std::optional<os::registry_value>& b) {
  return a.has_value() == b.has_value() && (!a || (a->type == b->type && a->data == b->data));
}

// Stores the saved value again, or deletes the value when there was none, and makes the system reread the
// hotkeys; but only when the program's write changed the value and the value still holds what it wrote.
// Anything else there is the user's own change since, which stays.
void put_back(const std::optional<os::registry_value>& saved,
              const std::optional<os::registry_value>& written,
              const std::u16string& name) {
  if (same_value(saved, written)) {
    return;
  }
  const std::optional<os::hkey> key =
      os::open_key(os::hkey_current_user, toggle_key, os::key_query_value | os::key_set_value);
  if (!key) {
    return;
  }
  if (!same_value(os::query_value(*key, name), written)) {
    os::close_key(*key);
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
  hotkey.saved = read_saved_value(hotkey_name);
  language_hotkey.saved = read_saved_value(language_hotkey_name);
  write_toggle_hotkey(value, hotkey_name);
  write_toggle_hotkey(value, language_hotkey_name);
  hotkey.written = read_saved_value(hotkey_name);
  language_hotkey.written = read_saved_value(language_hotkey_name);
  restored = false;
}

void toggle_hotkey_backup::restore() {
  if (restored.exchange(true)) {
    return;
  }
  put_back(hotkey.saved, hotkey.written, hotkey_name);
  put_back(language_hotkey.saved, language_hotkey.written, language_hotkey_name);
}
