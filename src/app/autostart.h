#pragma once

#include <string>

// The autostart value: under HKEY_CURRENT_USER "Software\Microsoft\Windows\CurrentVersion\Run", a text value
// named after the executable's file name holding the quoted executable path and one blank.

// True when the value was written. A path longer than 516 units, or one without a file name, is not written.
bool set_autorun(const std::u16string& executable_path);
// True when the value was deleted; nothing else in the key is touched.
bool remove_autorun(const std::u16string& executable_path);
