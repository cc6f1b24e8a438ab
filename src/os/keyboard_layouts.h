#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/handles.h"

// Installed keyboard layouts, the active layout of a thread, and locale names.
namespace os {

// The installed layouts in the order the system lists them (GetKeyboardLayoutList); empty on failure.
std::vector<hkl> keyboard_layout_list();

// The active layout of a thread (GetKeyboardLayout); thread 0 is the calling thread. Null when the thread is
// unknown.
hkl keyboard_layout(thread_id thread);

// Makes a layout the calling thread's active one (ActivateKeyboardLayout, flags 0); gives the layout that was
// active, null on failure.
hkl activate_keyboard_layout(hkl layout);

// The identifier of the calling thread's active layout, 8 hexadecimal digits (GetKeyboardLayoutNameW); empty
// on failure.
std::u16string keyboard_layout_name();

// The ISO 639 name of a language identifier's language (GetLocaleInfoW, LOCALE_SISO639LANGNAME, 8 units);
// empty on failure.
std::u16string locale_iso639_name(std::uint16_t language_id);

}  // namespace os
