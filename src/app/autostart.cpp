/*
 * Writes and deletes this user's autostart value under the Run key, naming the value after the
 * executable's file name. Each call opens the key with only the rights it needs and closes it
 * before returning its result.
 */
#include "app/autostart.h"

#include "app/paths.h"
#include "os/registry.h"

namespace {

const std::u16string run_key = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value text must fit a buffer of 520 units with its terminating zero: two quotes, a blank and the zero.
constexpr std::size_t longest_path = 520 - 4;

}  // namespace

bool set_autorun(const std::u16string& executable_path) {
  const auto name = path_file_name(executable_path);
  // A 516-unit path makes 519 units of value text plus the zero, which is exactly 520; a 517-unit
  // path is refused before the registry is touched.
  if (name.empty() || executable_path.size() > longest_path) {
    return false;
  }
  // Creates the Run key if it is missing, so writing works on a profile that never had one.
  const auto key = os::create_key(os::hkey_current_user, run_key,
                                  os::key_read | os::key_create_sub_key | os::key_set_value);
  if (!key) {
    return false;
  }
  // The key is closed whether or not the write succeeded.
  const bool written = os::set_string(*key, name, u"\"" + executable_path + u"\" ");
  os::close_key(*key);
  return written;
}

bool remove_autorun(const std::u16string& executable_path) {
  const auto name = path_file_name(executable_path);
  if (name.empty()) {
    return false;
  }
  // Only an existing key is opened; a missing key or missing value gives false.
  const auto key = os::open_key(os::hkey_current_user, run_key, os::key_set_value);
  if (!key) {
    return false;
  }
  const bool deleted = os::delete_value(*key, name);
  os::close_key(*key);
  return deleted;
}
