#include "engine/held_keys.h"

#include <algorithm>
#include <vector>

#include "engine/input_marker.h"
#include "keyboard/input_source.h"
#include "os/keys.h"
#include "os/message_loop.h"

namespace hooks {

held_keys held_input;

namespace {

// A mark is the release of a key no keyboard has; the hook swallows it.
constexpr std::uint16_t mark_vk = 0xE8;
// Longer than any fix takes: what the program sent and has not come back by then never will (another
// program's hook swallowed it), and the user's keys are no longer held for it.
constexpr std::int64_t longest_wait_ns = 2000 * 1000000LL;
// A key pressed this long before the next one is held, not rolled over: as long as a Shift tap waits for
// quiet after typing.
constexpr std::int64_t longest_rollover_ns = 100 * 1000000LL;

bool send_one(const os::keyboard_input& input) {
  return os::send_input(std::vector<os::keyboard_input>{input}) == 1;
}

// The character a key types in its event's layout with at most Shift held; empty for any other key, a dead
// key or a control character.
std::optional<char16_t> typed_char(const event_core::key_event& event) {
  if (event.modifiers & (event_core::modifier_ctrl | event_core::modifier_alt | event_core::modifier_win))
    return std::nullopt;
  const auto source = libkeyboard::get_input_source(event.layout);
  if (!source || source->is_dead_key(event.vk_keystroke()))
    return std::nullopt;
  const auto c = source->char_for_scan(event.scan_keystroke());
  if (!c || *c < u' ' || *c == u'\x7F')
    return std::nullopt;
  return c;
}

bool is_shift(std::uint32_t vk) {
  return vk == os::vk_shift || vk == os::vk_lshift || vk == os::vk_rshift;
}

}  // namespace

void held_keys::hold_until_input_passed() {
  os::keyboard_input mark;
  mark.vk = mark_vk;
  mark.flags = os::keyeventf_keyup;
  mark.extra_info = held_keys_mark_marker;
  // Counted before it is sent: outside a hook call the system may hand it to the hook at once.
  ++on_the_way_;
  sent_at_ = static_cast<std::int64_t>(os::steady_clock_ns());
  if (!send_one(mark))
    --on_the_way_;
}

bool held_keys::take(const os::keyboard_hook_record& record,
                     const event_core::key_event& event,
                     const engine_fn& engine) {
  if (on_the_way_ > 0 && event.timestamp - sent_at_ > longest_wait_ns) {
    on_the_way_ = 0;
    sent_timestamps_.clear();
    send_next();
  }
  if (behind_engine_ && event.timestamp - behind_engine_since_ > longest_wait_ns)
    hold_behind_engine(false);
  // A held key that came back is the first in line; any other waits behind the held ones.
  if (on_the_way_ > 0 || ((behind_engine_ || !held_.empty()) && !is_own(record))) {
    hold(record, event.timestamp);
    return false;
  }
  // Shift keeps its place among the typing keys, so that a Shift between two overlapping keys neither hands
  // the later one over before the earlier one's release nor is lost when they are sent again. Around a key
  // held longer than rollover lasts it is no typing (it may begin a tap) and goes to the engine at once.
  if (!in_arrival_order_ && is_shift(event.vk)) {
    const bool rolling_over =
        !unseen_.empty() || (open_key_ && event.timestamp - open_key_pressed_at_ <= longest_rollover_ns);
    if (!rolling_over)
      return engine(event);
    unseen_.push_back({record, event, true});
    return hand_over_in_order(engine);
  }
  if (in_arrival_order_ || !typed_char(event)) {
    hand_over_all(engine);
    if (on_the_way_ > 0) {
      hold(record, event.timestamp);
      return false;
    }
    return engine(event);
  }
  unseen_.push_back({record, event, true});
  return hand_over_in_order(engine);
}

void held_keys::hold_behind_engine(bool holding) {
  if (holding == behind_engine_)
    return;
  behind_engine_ = holding;
  behind_engine_since_ = static_cast<std::int64_t>(os::steady_clock_ns());
  send_next();
}

void held_keys::hold(const os::keyboard_hook_record& record, std::int64_t timestamp) {
  held_.push_back({record, timestamp});
  send_next();
}

bool held_keys::hand_over_in_order(const engine_fn& engine) {
  bool pass = true;
  while (on_the_way_ == 0 && !unseen_.empty()) {
    auto next = unseen_.begin();
    if (open_key_) {
      next = std::find_if(unseen_.begin(), unseen_.end(),
                          [&](const unseen_key& key) { return key.event.vk == *open_key_; });
      if (next == unseen_.end())
        break;
    }
    const unseen_key key = *next;
    unseen_.erase(next);
    // A Shift is no key whose release the keys after it wait for.
    if (!is_shift(key.event.vk)) {
      if (key.event.is_down()) {
        open_key_ = key.event.vk;
        open_key_pressed_at_ = key.event.timestamp;
      } else {
        open_key_.reset();
      }
    }
    const bool answer = engine(key.event);
    if (key.at_hook)
      pass = answer;
  }
  for (unseen_key& key : unseen_)
    key.at_hook = false;
  if (at_hook_held_) {
    at_hook_held_ = false;
    return false;
  }
  return pass;
}

void held_keys::hand_over_all(const engine_fn& engine) {
  open_key_.reset();
  while (on_the_way_ == 0 && !unseen_.empty()) {
    const event_core::key_event event = unseen_.front().event;
    unseen_.pop_front();
    engine(event);
  }
}

bool held_keys::is_own(const os::keyboard_hook_record& record) {
  const auto marker = static_cast<std::uint32_t>(record.extra_info);
  return marker == held_keys_mark_marker || marker == held_key_marker;
}

std::optional<std::int64_t> held_keys::came_back(const os::keyboard_hook_record& record) {
  if (on_the_way_ > 0)
    --on_the_way_;
  if (static_cast<std::uint32_t>(record.extra_info) != held_key_marker || sent_timestamps_.empty())
    return std::nullopt;
  const std::int64_t timestamp = sent_timestamps_.front();
  sent_timestamps_.pop_front();
  return timestamp;
}

void held_keys::send_next() {
  if (on_the_way_ > 0 || held_.empty() || behind_engine_)
    return;
  const held_key key = held_.front();
  held_.pop_front();
  os::keyboard_input input;
  input.vk = static_cast<std::uint16_t>(key.record.vk_code);
  input.scan = static_cast<std::uint16_t>(key.record.scan_code);
  input.flags = ((key.record.flags & os::llkhf_up) ? os::keyeventf_keyup : 0u) |
                ((key.record.flags & os::llkhf_extended) ? os::keyeventf_extendedkey : 0u);
  input.extra_info = held_key_marker;
  ++on_the_way_;
  sent_at_ = static_cast<std::int64_t>(os::steady_clock_ns());
  sent_timestamps_.push_back(key.timestamp);
  if (!send_one(input)) {
    // Input the system refuses would hold every later key for ever.
    --on_the_way_;
    sent_timestamps_.pop_back();
    held_.clear();
  }
}

std::u16string held_keys::unseen_text() const {
  std::u16string text;
  for (const unseen_key& key : unseen_)
    if (key.event.is_down() && !key.at_hook)
      if (const auto c = typed_char(key.event))
        text += *c;
  return text;
}

void held_keys::send_unseen_again() {
  for (auto key = unseen_.rbegin(); key != unseen_.rend(); ++key) {
    held_.push_front({key->record, key->event.timestamp});
    at_hook_held_ = at_hook_held_ || key->at_hook;
  }
  unseen_.clear();
  open_key_.reset();
  send_next();
}

void held_keys::clear() {
  held_.clear();
  sent_timestamps_.clear();
  on_the_way_ = 0;
  open_key_.reset();
  unseen_.clear();
  at_hook_held_ = false;
  in_arrival_order_ = false;
  behind_engine_ = false;
}

}  // namespace hooks
