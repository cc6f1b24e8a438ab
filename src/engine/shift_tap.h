#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/events.h"

// The states of the Shift-tap machine.
enum class singleshift_state : std::int32_t {
  idle = 0,
  shift_down = 1,
  shift_tapped = 2,
  switched = 3,
  second_shift_down = 4,
  double_shift = 5,
};

// The Shift-tap machine of SingleShift and double-Shift conversion: a Shift pressed and released alone after
// a quiet moment is a tap, a second tap soon after it a double tap. Keys held down when the tap began do not
// break it when released.
class shift_tap_machine {
 public:
  // Every key event, with the keys down before it (as the system reports each key, not folded).
  void advance(const event_core::key_event& event, const std::map<std::uint32_t, bool>& raw_down_keys);

  singleshift_state state() const { return state_; }
  // The tap's SingleShift switch was made: the machine waits for what follows it.
  void layout_switched() { state_ = singleshift_state::switched; }
  // A SingleShift switch came right before the double tap now under way.
  bool switched_before_tap() const { return already_switched_; }

  // Back at rest: no tap under way. The time of the last key, which a tap must be quiet after, stays.
  void forget() { state_ = singleshift_state::idle; }

 private:
  void note_keys_down_before_tap(const std::map<std::uint32_t, bool>& raw_down_keys);

  singleshift_state state_ = singleshift_state::idle;
  std::uint32_t shift_vk_ = 0;
  std::int64_t shift_release_time_ = 0;
  std::int64_t last_key_time_ = 0;
  bool already_switched_ = false;
  // The keys other than Shift that were down when the tap began; their releases do not break it.
  std::vector<std::uint32_t> down_before_tap_;
};
