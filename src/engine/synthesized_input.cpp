#include "engine/synthesized_input.h"

#include "engine/input_marker.h"
#include "os/keys.h"

namespace sysutil {

namespace {

// Virtual key 1 (the left mouse button code): its lone key-up closes every release and restore pass.
constexpr std::uint16_t closing_vk = 1;

const std::vector<std::uint16_t>& modifier_keys() {
  static const std::vector<std::uint16_t> keys{os::vk_lwin,     os::vk_rwin,     os::vk_lshift, os::vk_rshift,
                                               os::vk_lcontrol, os::vk_rcontrol, os::vk_lmenu,  os::vk_rmenu};
  return keys;
}

bool recorded_down(const key_map& keys, std::uint32_t vk) {
  const auto it = keys.find(vk);
  return it != keys.end() && it->second;
}

// The modifiers to release and press again: down in the system's snapshot and in the engine's own record.
std::vector<std::uint16_t> held_modifiers(const key_map& engine_keys, const key_map& snapshot) {
  std::vector<std::uint16_t> held;
  for (const auto& [vk, down] : snapshot)
    if (down && recorded_down(engine_keys, vk))
      held.push_back(static_cast<std::uint16_t>(vk));
  return held;
}

void send_one(bool down, std::uint16_t vk) {
  win_input_builder builder;
  if (down)
    builder.key_down(vk);
  else
    builder.key_up(vk);
  builder.send();
}

void send_pass(const std::vector<std::uint16_t>& keys, bool down) {
  for (const std::uint16_t vk : keys)
    send_one(down, vk);
  send_one(false, closing_vk);
}

// Snapshot, release, the prepared batch in one call, restore.
void send_released(win_input_builder& batch, const key_map& engine_keys) {
  const key_map snapshot = modifier_snapshot();
  release_modifiers(engine_keys, snapshot);
  batch.send();
  restore_modifiers(engine_keys, snapshot);
}

}  // namespace

bool win_input_builder::send() {
  if (records.empty())
    return true;
  const std::uint32_t inserted = os::send_input(records);
  const bool all = inserted == records.size();
  records.clear();
  return all;
}

void win_input_builder::add(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags) {
  os::keyboard_input record;
  record.vk = vk;
  record.scan = scan;
  record.flags = flags;
  record.time = 0;
  record.extra_info = injected_input_marker;
  records.push_back(record);
}

void win_input_builder::key_down(std::uint16_t vk) {
  add(vk, static_cast<std::uint16_t>(os::map_virtual_key(vk, os::mapvk_vk_to_vsc)),
      is_extended_key(vk) ? os::keyeventf_extendedkey : 0);
}

void win_input_builder::key_up(std::uint16_t vk) {
  add(vk, static_cast<std::uint16_t>(os::map_virtual_key(vk, os::mapvk_vk_to_vsc)),
      os::keyeventf_keyup | (is_extended_key(vk) ? os::keyeventf_extendedkey : 0));
}

void win_input_builder::unicode_down(char16_t unit) {
  add(0, unit, os::keyeventf_unicode);
}

void win_input_builder::unicode_up(char16_t unit) {
  add(0, unit, os::keyeventf_unicode | os::keyeventf_keyup);
}

void win_input_builder::scan_down(std::uint16_t scan) {
  add(0, scan, os::keyeventf_scancode);
}

void win_input_builder::scan_up(std::uint16_t scan) {
  add(0, scan, os::keyeventf_scancode | os::keyeventf_keyup);
}

void win_input_builder::user_key(std::uint16_t vk, std::uint16_t scan, bool up) {
  add(vk, scan, (up ? os::keyeventf_keyup : 0u) | (is_extended_key(vk) ? os::keyeventf_extendedkey : 0u));
}

bool is_extended_key(std::uint16_t vk) {
  switch (vk) {
    case os::vk_pause:
    case os::vk_end:
    case os::vk_home:
    case os::vk_left:
    case os::vk_up:
    case os::vk_right:
    case os::vk_down:
    case os::vk_insert:
    case os::vk_delete:
    case os::vk_numlock:
    case os::vk_rshift:
    case os::vk_rcontrol:
    case os::vk_rmenu:
      return true;
    default:
      return false;
  }
}

void add_unicode_key(input_builder& builder, char16_t unit) {
  builder.unicode_down(unit);
  builder.unicode_up(unit);
}

void press_combo(input_builder& builder, std::initializer_list<std::uint16_t> keys) {
  for (const std::uint16_t vk : keys)
    builder.key_down(vk);
  for (auto it = keys.end(); it != keys.begin();)
    builder.key_up(*--it);
}

key_map modifier_snapshot() {
  key_map snapshot;
  for (const std::uint16_t vk : modifier_keys())
    snapshot[vk] = (static_cast<std::uint16_t>(os::key_state(vk)) & 0x8000u) != 0;
  return snapshot;
}

void release_modifiers(key_map engine_keys, const key_map& snapshot) {
  for (const std::uint16_t vk : held_modifiers(engine_keys, snapshot))
    send_one(false, vk);
  send_one(false, closing_vk);
}

void restore_modifiers(key_map engine_keys, const key_map& snapshot) {
  const std::vector<std::uint16_t> held = held_modifiers(engine_keys, snapshot);
  send_pass(held, true);
  send_pass(held, false);
  send_pass(held, true);
}

void send_ctrl_c(const key_map& engine_keys) {
  win_input_builder batch;
  press_combo(batch, {os::vk_lcontrol, 'C'});
  send_released(batch, engine_keys);
}

void send_shift_left_ctrl_c(const key_map& engine_keys) {
  win_input_builder batch;
  press_combo(batch, {os::vk_lshift, os::vk_left});
  press_combo(batch, {os::vk_lcontrol, 'C'});
  send_released(batch, engine_keys);
}

}  // namespace sysutil
