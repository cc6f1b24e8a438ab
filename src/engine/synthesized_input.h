#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "os/input.h"

// Key presses the program injects into the focused application. Every record carries `injected_input_marker`,
// so the program's own keyboard hook lets it through.
namespace sysutil {

class input_builder {
 public:
  virtual ~input_builder() = default;
  // Sends every pending record in one call; true when the system inserted them all (and when there were
  // none).
  virtual bool send() = 0;
  virtual void key_down(std::uint16_t vk) = 0;
  virtual void key_up(std::uint16_t vk) = 0;
  virtual void unicode_down(char16_t unit) = 0;
  virtual void unicode_up(char16_t unit) = 0;
  virtual void scan_down(std::uint16_t scan) = 0;
  virtual void scan_up(std::uint16_t scan) = 0;
};

class win_input_builder final : public input_builder {
 public:
  bool send() override;
  void key_down(std::uint16_t vk) override;
  void key_up(std::uint16_t vk) override;
  void unicode_down(char16_t unit) override;
  void unicode_up(char16_t unit) override;
  void scan_down(std::uint16_t scan) override;
  void scan_up(std::uint16_t scan) override;
  // A key as the user's keyboard gave it: its virtual key with its own scan code.
  void user_key(std::uint16_t vk, std::uint16_t scan, bool up);

  std::vector<os::keyboard_input> records;

 private:
  void add(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags);
};

// Right-hand modifiers, the navigation block, Pause and Num Lock: the keys sent with the extended-key flag.
bool is_extended_key(std::uint16_t vk);

// A press and a release of one UTF-16 unit.
void add_unicode_key(input_builder& builder, char16_t unit);
// Presses the keys in order and releases them in reverse order.
void press_combo(input_builder& builder, std::initializer_list<std::uint16_t> keys);

// Virtual key to down, as the engine or the system sees the keys.
using key_map = std::map<std::uint32_t, bool>;

// Which of the eight modifier keys (both Windows keys, Shifts, Ctrls and Alts) the system reports down now.
key_map modifier_snapshot();
// Releases the modifiers that are down both in the snapshot and in the engine's key map, one record per call,
// then sends the lone key-up of virtual key 1.
void release_modifiers(key_map engine_keys, const key_map& snapshot);
// Presses the same modifiers again (down, up, down, each pass closed by the key-up of virtual key 1), so the
// keys the user still holds are down again in the system's view.
void restore_modifiers(key_map engine_keys, const key_map& snapshot);

// Ctrl+C, and Shift+Left then Ctrl+C, with the held modifiers released around them.
void send_ctrl_c(const key_map& engine_keys);
void send_shift_left_ctrl_c(const key_map& engine_keys);

}  // namespace sysutil
