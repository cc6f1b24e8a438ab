/*
 * Installs a low-level keyboard hook that records every key event it is given. It then injects a
 * press and release of a virtual key and a press and release of a Unicode character, all tagged
 * with a marker in their extra info. The presses must come back flagged as injected and carrying
 * the marker, and the Unicode one must also carry its character in the scan code. The hook is
 * removed at the end whatever the outcome.
 */
#include <vector>

#include "checks.h"
#include "os/input.h"
#include "os/keys.h"
#include "os/processes.h"
#include "pump.h"

namespace smoke {
namespace {

constexpr std::uintptr_t marker = 0x4B53544Eu;
constexpr std::uint16_t vk_f24 = 0x87;  // a key that no ordinary keyboard has, so the desktop ignores it
constexpr char16_t unicode_char = u'\u0436';

std::vector<os::keyboard_hook_record> seen;
os::hhook installed;

std::intptr_t record_key(int code, std::uintptr_t wparam, std::intptr_t lparam) {
  // Only hc_action carries a record. Every call is passed on to the next hook so that other hooks
  // still see the key.
  if (code == os::hc_action) {
    seen.push_back(*reinterpret_cast<const os::keyboard_hook_record*>(lparam));
  }
  return os::call_next_hook(installed, code, wparam, lparam);
}

// Returns the first press, not release, of the key; the pointer points into seen and is valid only
// until seen grows.
const os::keyboard_hook_record* find_down(std::uint32_t vk) {
  for (const os::keyboard_hook_record& record : seen) {
    if (record.vk_code == vk && !(record.flags & os::llkhf_up)) {
      return &record;
    }
  }
  return nullptr;
}

std::string verify(const os::keyboard_hook_record* record, const std::string& what) {
  if (!record) {
    return what + " never reached the hook";
  }
  if (!(record->flags & os::llkhf_injected)) {
    return what + " arrived without the injected flag";
  }
  if (record->extra_info != marker) {
    return what + " arrived without the marker";
  }
  return {};
}

}  // namespace

std::string keyboard_hook_sees_marked_injected_keys() {
  installed = os::set_windows_hook(os::wh_keyboard_ll, record_key, os::own_module(), 0);
  if (!installed) {
    return "the low-level keyboard hook could not be installed";
  }
  const std::vector<os::keyboard_input> inputs = {
      {vk_f24, 0, 0, 0, marker},
      {vk_f24, 0, os::keyeventf_keyup, 0, marker},
      {0, unicode_char, os::keyeventf_unicode, 0, marker},
      {0, unicode_char, os::keyeventf_unicode | os::keyeventf_keyup, 0, marker},
  };
  std::string failure;
  if (os::send_input(inputs) != inputs.size()) {
    failure = "send_input inserted fewer records than given";
  } else {
    // A Unicode input reaches the hook as vk_packet, so the wait, at most three seconds, is for
    // both presses.
    pump_until([] { return find_down(vk_f24) && find_down(os::vk_packet); }, 3000);
    failure = verify(find_down(vk_f24), "the virtual-key event");
    if (failure.empty()) {
      failure = verify(find_down(os::vk_packet), "the Unicode event");
    }
    // For a Unicode event the character travels in the scan code field.
    if (failure.empty() && find_down(os::vk_packet)->scan_code != unicode_char) {
      failure = "the Unicode event arrived without its character as the scan code";
    }
  }
  // Unhooking is tried even after a failure, and its own failure replaces any earlier message.
  if (!os::unhook_windows_hook(installed)) {
    failure = "the hook could not be removed";
  }
  return failure;
}

}  // namespace smoke
