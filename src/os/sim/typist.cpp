#include "os/sim/typist.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "base/utf.h"
#include "os/sim/us_layout.h"

namespace os::sim {
namespace {

constexpr std::uint16_t left_shift_scan = 0x2A;
// A key pressed again is released this long before its next press at the latest; so is Shift before the
// first key typed without it.
constexpr std::uint32_t release_margin_ms = 5;
// Shift goes down this long before the first key of its run at most, and up this long after the run's last
// release at most.
constexpr std::uint32_t shift_lead_ms = 30;
constexpr std::uint32_t shift_trail_ms = 20;

struct key_moment {
  std::uint64_t at_ms = 0;
  std::uint16_t scan = 0;
  bool up = false;
};

class draws {
 public:
  explicit draws(std::uint32_t seed) : generator_(seed) {}
  std::uint32_t between(std::uint32_t low, std::uint32_t high) {
    return high <= low ? low : low + static_cast<std::uint32_t>(generator_() % (high - low + 1));
  }

 private:
  std::mt19937 generator_;
};

std::vector<key_moment> moments_of(const std::vector<typed_key>& keys, const typing_pace& pace) {
  draws draw(pace.seed);
  std::vector<std::uint64_t> down(keys.size()), up(keys.size());
  std::uint64_t t = shift_lead_ms;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0)
      t += draw.between(pace.shortest_gap_ms, pace.longest_gap_ms);
    down[i] = t;
    up[i] = t + draw.between(pace.shortest_hold_ms, pace.longest_hold_ms);
  }
  // A key cannot go down again before it is up: it is released before its next press.
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t next = i + 1; next < keys.size() && down[next] <= up[i]; ++next)
      if (keys[next].scan == keys[i].scan) {
        up[i] = std::min(up[i], down[next] - release_margin_ms);
        break;
      }
  std::vector<key_moment> moments;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    moments.push_back({down[i], keys[i].scan, false});
    moments.push_back({up[i], keys[i].scan, true});
  }
  for (std::size_t first = 0; first < keys.size(); ++first) {
    if (!keys[first].shift)
      continue;
    std::size_t last = first;
    std::uint64_t released = up[first];
    while (last + 1 < keys.size() && keys[last + 1].shift)
      released = std::max(released, up[++last]);
    const std::uint64_t earliest = first == 0 ? 0 : down[first - 1] + 1;
    const std::uint64_t lead =
        std::min<std::uint64_t>(draw.between(1, shift_lead_ms), down[first] - earliest);
    std::uint64_t shift_up = released + draw.between(1, shift_trail_ms);
    if (last + 1 < keys.size())
      shift_up = std::min(shift_up, down[last + 1] - release_margin_ms);
    moments.push_back({down[first] - lead, left_shift_scan, false});
    moments.push_back({shift_up, left_shift_scan, true});
    first = last;
  }
  // Shift's press comes before a key's press of the same moment, and its release after a key's release.
  std::stable_sort(moments.begin(), moments.end(), [](const key_moment& a, const key_moment& b) {
    if (a.at_ms != b.at_ms)
      return a.at_ms < b.at_ms;
    const bool a_shift = a.scan == left_shift_scan;
    const bool b_shift = b.scan == left_shift_scan;
    return a_shift != b_shift && (a_shift ? !a.up : b.up);
  });
  return moments;
}

}  // namespace

typing_pace rollover_pace(std::uint32_t seed) {
  typing_pace pace;
  pace.seed = seed;
  return pace;
}

typing_pace after_release_pace(std::uint32_t ms) {
  constexpr std::uint32_t hold_ms = 30;
  return typing_pace{hold_ms + ms, hold_ms + ms, hold_ms, hold_ms, 1};
}

void type_keys(world& desktop, const std::vector<typed_key>& keys, const typing_pace& pace) {
  const std::vector<key_moment> moments = moments_of(keys, pace);
  if (moments.empty())
    return;
  const std::uint64_t start = desktop.now_ms();
  for (const key_moment& moment : moments)
    desktop.schedule(static_cast<std::uint32_t>(moment.at_ms),
                     [&desktop, moment] { desktop.scan_key(moment.scan, false, moment.up); });
  const std::uint64_t end = start + moments.back().at_ms;
  if (desktop.now_ms() < end)
    desktop.advance(static_cast<std::uint32_t>(end - desktop.now_ms()));
}

std::vector<typed_key> us_keys(std::string_view utf8) {
  std::vector<typed_key> keys;
  for (const char16_t c : base::utf8_to_utf16(utf8)) {
    const std::optional<us_key> key = us_key_for(c);
    if (!key)
      throw std::invalid_argument("the US layout has no key for a character of the text");
    keys.push_back({key->scan, key->shift});
  }
  return keys;
}

}  // namespace os::sim
