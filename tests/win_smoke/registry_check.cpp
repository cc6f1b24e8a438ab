/*
 * Creates a test key under the current user and has exercise write a text value and a DWORD value,
 * then check the change notice, the values read back, enumeration, deletion and flushing. exercise
 * returns its first failure, or an empty string. The key is then closed, deleted and must not open
 * again.
 */
#include "checks.h"
#include "os/registry.h"
#include "os/wait_event.h"

namespace smoke {
namespace {

const std::u16string key_path = u"Software\\Kestrune smoke test";

std::string exercise(os::hkey key) {
  os::wait_event changed;
  // The notification is asked for before the writes, so the writes themselves must signal the
  // event.
  if (!os::notify_change(key, false, os::reg_notify_change_last_set, changed)) {
    return "change notification could not be asked for";
  }
  if (!os::set_string(key, u"Text", u"\u0442\u0435\u043a\u0441\u0442") ||
      !os::set_dword(key, u"Number", 3000)) {
    return "values could not be written";
  }
  if (!changed.wait(2000)) {
    return "the change notice did not come";
  }
  if (os::query_string(key, u"Text") != std::u16string(u"\u0442\u0435\u043a\u0441\u0442")) {
    return "the text value read back differs";
  }
  const std::optional<os::registry_value> number = os::query_value(key, u"Number");
  // 3000 is 0x0BB8, so the stored bytes, least significant first, are B8 0B 00 00.
  if (!number || number->type != os::reg_dword ||
      number->data != std::vector<std::uint8_t>{0xB8, 0x0B, 0, 0}) {
    return "the number value read back differs";
  }
  // A DWORD value read as a string must give nothing.
  if (os::query_string(key, u"Number")) {
    return "a number value was read as text";
  }
  bool listed = false;
  // Indexes go upward until enum_value gives none.
  for (std::uint32_t index = 0;; ++index) {
    const std::optional<os::registry_entry> entry = os::enum_value(key, index, 256, 1024);
    if (!entry) {
      break;
    }
    listed = listed || entry->name == u"Text";
  }
  if (!listed) {
    return "enumeration did not list the text value";
  }
  if (!os::delete_value(key, u"Text") || !os::delete_value(key, u"Number")) {
    return "the values could not be deleted";
  }
  if (os::query_value(key, u"Text") || os::query_value(key, u"Number")) {
    return "a deleted value can still be read";
  }
  return os::flush_key(key) ? std::string() : "the key could not be flushed";
}

}  // namespace

std::string registry_write_read_delete() {
  const std::optional<os::hkey> key =
      os::create_key(os::hkey_current_user, key_path, os::key_read | os::key_write | os::key_notify);
  if (!key) {
    return "the test key could not be created";
  }
  std::string failure = exercise(*key);
  os::close_key(*key);
  // The key is closed before it is deleted. A failed deletion is reported only when exercise found
  // nothing, so the first failure is kept.
  if (!os::delete_key(os::hkey_current_user, key_path) && failure.empty()) {
    failure = "the test key could not be deleted";
  }
  if (failure.empty() && os::open_key(os::hkey_current_user, key_path, os::key_read)) {
    failure = "the deleted key can still be opened";
  }
  return failure;
}

}  // namespace smoke
