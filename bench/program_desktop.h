#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "keyboard/keystroke.h"
#include "os/handles.h"
#include "os/sim/temp_folder.h"
#include "os/sim/typist.h"
#include "os/sim/world.h"

// The whole program on a fresh simulated desktop, for the benchmarks that type through it: the two layouts of
// a pair installed, the system switching layouts with Left Alt + Shift, automatic switching on, a data folder
// of its own (settings and learned words, removed at the end) and an editor in front.
class program_desktop {
 public:
  program_desktop(os::hkl first, os::hkl second);
  program_desktop(const program_desktop&) = delete;
  program_desktop& operator=(const program_desktop&) = delete;

  // Runs the program; `typing` runs once its start-up has settled, and the program shuts down after it.
  void run(const std::function<void()>& typing);

  // Presses and releases each key (scan codes), holding Left Shift for a shifted one: one key at a time with
  // a short pause after each, or at the pace set_typing_pace gave.
  void type(const libkeyboard::keystrokes& keys);
  // A user starting afresh: an empty editor, a click into it (which ends what the program knew of the text
  // before) and `active` the editor's layout.
  void start_over(os::hkl active);
  void set_layout(os::hkl active);
  // Left Alt + Shift, the system's switch to the next layout, with a short pause after it.
  void press_switch_hotkey();
  // Lets virtual time pass, so that the program finishes what it does after a key.
  void wait(std::uint32_t ms);

  std::u16string text() const;
  os::hkl layout() const;

 private:
  os::sim::temp_folder data_;
  os::sim::app editor_;
};

// How every desktop of this process types: one key at a time (empty), or at the pace, with a seed of
// `pace.seed` and the keys typed, so that a line is typed alike whichever process types it.
void set_typing_pace(std::optional<os::sim::typing_pace> pace);

// The simulated layout of a language code of our pairs ("en" is US English); throws for another code.
os::hkl layout_of(const std::string& language);
