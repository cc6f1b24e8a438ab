#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/synthesized_input.h"
#include "os/handles.h"

// Layout switches made by pressing the system's layout-switch hotkey.
namespace sysutil {

// The current value of HKCU "Keyboard Layout\Toggle" ("Language Hotkey", then "Hotkey"): "1" when the key
// cannot be opened, empty when neither value holds a one-character text.
std::u16string current_toggle_hotkey();
// The keys of the hotkey, pressed in order and released in reverse; empty when the setting has no hotkey.
const std::vector<std::uint16_t>& toggle_hotkey_combo();

// Appends the hotkey presses that move the system from one layout to the other; none when they are equal.
void add_layout_switch(input_builder& builder, os::hkl from, os::hkl to);
// Sends those presses in one call; true when the system inserted them all (and when there were none).
bool switch_layout(os::hkl from, os::hkl to);

// The extra pause before typing into the word processor, which needs it after a Ctrl+Shift switch; else 0.
std::uint32_t word_switch_delay_ms();

}  // namespace sysutil
