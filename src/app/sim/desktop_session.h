#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/handles.h"

// The simulated desktop as a user of kestrune-sim sees it: an editor window in front, the program's tray icon
// and its menu.
namespace kestrune_sim {

// Installs the layouts the session starts with (in that order), the system's switch hotkey (Left Alt +
// Shift), the data folder, and an editor window in front with `active` its layout.
void set_up_desktop(const std::u16string& data_folder, const std::vector<os::hkl>& layouts, os::hkl active);

// The simulated layout of a language code ("en" is US English, "ru", "uk", "be"); none for another code.
std::optional<os::hkl> layout_of_language(const std::string& code);

// Types text as the physical keys that give it on `keys_of`, whichever layout the editor has: letters,
// capitals with Shift, digits, punctuation, blanks, line ends and tabs; characters that layout types with
// no key, or only with AltGr or a dead key, are skipped.
void type_text(const std::string& utf8, os::hkl keys_of);
void press_key(std::uint16_t vk);
// Lets virtual time pass, so the program's timers run.
void wait_ms(std::uint32_t ms);

std::u16string editor_text();
// The editor's text with a bar where the caret is.
std::u16string editor_text_with_caret();
// The focused window's layout, for example "Russian (ru)".
std::string layout_description();
std::u16string tray_text();

// Right-clicks the tray icon and chooses the automatic-switching command; gives the new state.
bool toggle_automatic_switching();
// Chooses the exit command of the tray menu and runs the program's messages until its message loop ends.
void quit_through_tray_menu();
// Adds the Ukrainian layout to the installed ones; false when it is installed already.
bool add_ukrainian_layout();

}  // namespace kestrune_sim
