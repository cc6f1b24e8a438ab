#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/statistics.h"
#include "keyboard/toggle_hotkey.h"

class ThreadPool;

// Changes three Windows settings while the program runs and puts two of them back: the layout-switch hotkey
// ("3" no hotkey or "4" grave accent become "1" Left Alt + Shift), the StickyKeys hotkey (off while
// StickyKeys is off), and the low-level hook time-out (raised to 3000 ms and left so).
class QuorzelApp {
 public:
  QuorzelApp(std::shared_ptr<tallyhub::google_analytics::tracker> tracker,
             std::shared_ptr<ThreadPool> pool,
             std::string version);
  QuorzelApp(const QuorzelApp&) = delete;
  QuorzelApp& operator=(const QuorzelApp&) = delete;
  ~QuorzelApp();

  // Applies the changes once until the next deactivation, then reports the heartbeat. Always true.
  bool activate();
  // Ends the activation and restores what is still changed. Always true.
  bool deactivate();
  // Undoes the StickyKeys and hotkey changes, once per activation, whichever thread gets there first.
  void restore();
  // The restore step of the crash handlers; safe on any thread.
  void crash_restore();
  void heartbeat();

 private:
  void apply_toggle_hotkey();
  void apply_sticky_keys();
  void raise_hook_timeout();
  void put_back_sticky_keys();

  std::shared_ptr<tallyhub::google_analytics::tracker> tracker_;
  std::shared_ptr<ThreadPool> pool_;
  std::string version_;
  std::atomic<bool> active_{false};
  std::atomic<bool> applied_{false};
  std::uint32_t saved_sticky_keys_ = 0;
  std::uint32_t written_sticky_keys_ = 0;
  std::int32_t sticky_keys_changed_ = 0;
  toggle_hotkey_backup hotkey_backup_;
};

// One value of HKCU "Keyboard Layout\Toggle", at most one character; "1" when the key cannot be opened, empty
// when the value is missing, not text, or longer than one character.
std::u16string read_toggle_hotkey(const std::u16string& name);
