#include "engine/shift_tap.h"

#include <algorithm>

#include "os/keys.h"

namespace {

constexpr std::int64_t ns_per_ms = 1000000;
// A tap begins only after this long without a key event.
constexpr std::int64_t quiet_before_tap_ms = 100;
// Measured from the first tap's release: the second press must come within the first, its release within the
// second.
constexpr std::int64_t second_press_within_ns = 300 * ns_per_ms;
constexpr std::int64_t second_release_within_ns = 750 * ns_per_ms;

bool is_shift_key(std::uint32_t vk) {
  return vk == os::vk_shift || vk == os::vk_lshift || vk == os::vk_rshift;
}

}  // namespace

void shift_tap_machine::note_keys_down_before_tap(const std::map<std::uint32_t, bool>& raw_down_keys) {
  down_before_tap_.clear();
  for (const auto& [vk, down] : raw_down_keys)
    if (down && !is_shift_key(vk))
      down_before_tap_.push_back(vk);
}

void shift_tap_machine::advance(const event_core::key_event& event,
                                const std::map<std::uint32_t, bool>& raw_down_keys) {
  using state = ::singleshift_state;
  const std::int64_t t = event.timestamp;
  const bool release_of_tap_key = !event.is_down() && event.vk == shift_vk_;
  const auto rest = [&] {
    state_ = state::idle;
    last_key_time_ = t;
  };
  if (state_ != state::idle && state_ != state::double_shift && !event.is_down()) {
    // The release of a key pressed before the tap began is no typing: it leaves the tap as it is.
    const auto pressed_before = std::find(down_before_tap_.begin(), down_before_tap_.end(), event.vk);
    if (pressed_before != down_before_tap_.end()) {
      down_before_tap_.erase(pressed_before);
      return;
    }
  }
  if (state_ == state::switched) {
    already_switched_ = true;
    state_ = state::shift_tapped;
  }
  switch (state_) {
    case state::idle:
    case state::double_shift:
      if (event.is_down() && is_shift_key(event.vk) &&
          (t - last_key_time_) / ns_per_ms > quiet_before_tap_ms) {
        state_ = state::shift_down;
        shift_vk_ = event.vk;
        note_keys_down_before_tap(raw_down_keys);
      } else {
        rest();
      }
      already_switched_ = false;
      break;
    case state::shift_down:
      if (release_of_tap_key) {
        state_ = state::shift_tapped;
        shift_release_time_ = t;
      } else {
        rest();
      }
      break;
    case state::shift_tapped:
      if (t - shift_release_time_ >= second_press_within_ns) {
        state_ = state::shift_down;
        already_switched_ = false;
      } else if (event.is_down() && event.vk == shift_vk_) {
        state_ = state::second_shift_down;
      } else {
        rest();
      }
      break;
    case state::second_shift_down:
      if (release_of_tap_key && t - shift_release_time_ < second_release_within_ns)
        state_ = state::double_shift;
      else
        rest();
      break;
    case state::switched:
      break;
  }
}
