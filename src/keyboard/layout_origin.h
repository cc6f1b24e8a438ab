#pragma once

#include <string>

#include "keyboard/layout_library.h"
#include "os/handles.h"

namespace libkeyboard {

// The ISO 639 name of a layout's language, UTF-8; empty when the system has none.
std::string layout_language(os::hkl layout);

// The module of a layout: its identifier, read with the layout active on the calling thread for one call,
// then the "Layout File" value of the identifier's registry key, loaded. Empty at the first step that fails.
layout_library load_layout_library(os::hkl layout);

}  // namespace libkeyboard
