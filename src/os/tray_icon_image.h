#pragma once

#include <optional>
#include <string>

#include "os/handles.h"

// The tray icon's picture: a short text drawn onto the program's icon background.
namespace os {

// Draws the text onto the program's icon resource at the system's default icon size; empty on failure. The
// icon is released with destroy_icon.
std::optional<hicon> draw_text_icon(const std::u16string& text);
bool destroy_icon(hicon icon);

}  // namespace os
