#include "app/quorzel_app.h"

#include <cstring>
#include <utility>

#include "os/registry.h"
#include "os/system_parameters.h"

namespace {

const std::u16string toggle_key = u"Keyboard Layout\\Toggle";
const std::u16string desktop_key = u"Control Panel\\Desktop";
const std::u16string hook_timeout_value = u"LowLevelHooksTimeout";
constexpr std::uint32_t wanted_hook_timeout_ms = 3000;

// The hook time-out as a 4-byte number, whatever the value's type; 0 when it is missing or larger.
std::uint32_t read_hook_timeout() {
  const auto key = os::open_key(os::hkey_current_user, desktop_key, os::key_read | os::key_write);
  if (!key) {
    return 0;
  }
  std::uint32_t number = 0;
  const auto value = os::query_value(*key, hook_timeout_value);
  if (value && value->data.size() <= sizeof number) {
    std::memcpy(&number, value->data.data(), value->data.size());
  }
  os::close_key(*key);
  return number;
}

}  // namespace

std::u16string read_toggle_hotkey(const std::u16string& name) {
  const auto key = os::open_key(os::hkey_current_user, toggle_key, os::key_read | os::key_write);
  if (!key) {
    return u"1";
  }
  auto text = os::query_string(*key, name).value_or(u"");
  os::close_key(*key);
  return text.size() <= 1 ? text : u"";
}

QuorzelApp::QuorzelApp(std::shared_ptr<tallyhub::google_analytics::tracker> tracker,
                       std::shared_ptr<ThreadPool> pool,
                       std::string version)
    : tracker_(std::move(tracker)), pool_(std::move(pool)), version_(std::move(version)) {}

QuorzelApp::~QuorzelApp() {
  deactivate();
  hotkey_backup_.restore();
  put_back_sticky_keys();
}

bool QuorzelApp::activate() {
  if (active_.exchange(true)) {
    return true;
  }
  applied_.store(true);
  apply_toggle_hotkey();
  apply_sticky_keys();
  raise_hook_timeout();
  heartbeat();
  return true;
}

bool QuorzelApp::deactivate() {
  if (!active_.exchange(false)) {
    return true;
  }
  restore();
  return true;
}

void QuorzelApp::restore() {
  if (!applied_.exchange(false)) {
    return;
  }
  put_back_sticky_keys();
  hotkey_backup_.restore();
}

void QuorzelApp::crash_restore() {
  restore();
}

void QuorzelApp::heartbeat() {
  tallyhub::google_analytics::report_event(tracker_, "Application", "Active", version_, true);
}

void QuorzelApp::apply_toggle_hotkey() {
  auto hotkey = read_toggle_hotkey(u"Language Hotkey");
  if (hotkey.empty()) {
    hotkey = read_toggle_hotkey(u"Hotkey");
  }
  if (hotkey == u"3" || hotkey == u"4") {
    hotkey_backup_.save_and_set(u"1");
  }
}

// A StickyKeys state that cannot be read is left alone: nothing is changed, so nothing is restored later.
void QuorzelApp::apply_sticky_keys() {
  const auto flags = os::get_sticky_keys_flags();
  if (!flags) {
    return;
  }
  saved_sticky_keys_ = *flags;
  if (saved_sticky_keys_ & os::skf_stickykeyson) {
    return;
  }
  written_sticky_keys_ = saved_sticky_keys_ & ~(os::skf_hotkeyactive | os::skf_confirmhotkey);
  sticky_keys_changed_ = os::set_sticky_keys_flags(written_sticky_keys_) ? 1 : 0;
}

void QuorzelApp::raise_hook_timeout() {
  if (read_hook_timeout() >= wanted_hook_timeout_ms) {
    return;
  }
  const auto key = os::open_key(os::hkey_current_user, desktop_key, os::key_read | os::key_write);
  if (!key) {
    return;
  }
  os::set_dword(*key, hook_timeout_value, wanted_hook_timeout_ms);
  os::flush_key(*key);
  os::close_key(*key);
}

// The saved flags go back only while the flags still hold what the program wrote: a change the user made
// during the run (StickyKeys turned on, its sound turned off) is theirs and stays. Flags that cannot be read
// now are tried again later.
void QuorzelApp::put_back_sticky_keys() {
  if (sticky_keys_changed_ != 1) {
    return;
  }
  const auto flags = os::get_sticky_keys_flags();
  if (!flags) {
    return;
  }
  if (*flags != written_sticky_keys_ || os::set_sticky_keys_flags(saved_sticky_keys_)) {
    sticky_keys_changed_ = 0;
  }
}
