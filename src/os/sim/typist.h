#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "os/sim/world.h"

// A user typing at a pace of their own on the simulated desktop: each key pressed some time after the one
// before and held some time, so that the next key may go down before the last one is up (rollover), with
// Left Shift held around a run of shifted keys. Every press and release happens at its moment of the
// desktop's clock, also while the program is busy with an earlier key.
namespace os::sim {

// One key of the US keyboard, by scan code, and whether Shift is held for it.
struct typed_key {
  std::uint16_t scan = 0;
  bool shift = false;
};

// The times of a pace, each drawn evenly from its range with a generator seeded by `seed`.
struct typing_pace {
  std::uint32_t shortest_gap_ms = 40;  // from one key's press to the next key's press
  std::uint32_t longest_gap_ms = 80;
  std::uint32_t shortest_hold_ms = 60;  // from a key's press to its release
  std::uint32_t longest_hold_ms = 120;
  std::uint32_t seed = 1;
};

// Keys 40-80 ms apart, each held 60-120 ms.
typing_pace rollover_pace(std::uint32_t seed);
// Each key held 30 ms and the next one pressed `ms` after its release: no rollover.
typing_pace after_release_pace(std::uint32_t ms);

// Presses and releases the keys at the pace; returns once the last key is up.
void type_keys(world& desktop, const std::vector<typed_key>& keys, const typing_pace& pace);
// The keys of the text on the US layout, as world::type finds them.
std::vector<typed_key> us_keys(std::string_view utf8);

}  // namespace os::sim
