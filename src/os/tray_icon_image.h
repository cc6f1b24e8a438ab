#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "os/handles.h"

// The tray icon's picture: a short text drawn onto the program's icon background.
namespace os {

// Draws the text onto the program's icon resource at the system's default icon size; empty on failure. The
// icon is released with destroy_icon.
std::optional<hicon> draw_text_icon(const std::u16string& text);
bool destroy_icon(hicon icon);

// Starts the drawing library the icon text is drawn with (GDI+ version 1, default options); the token goes to
// stop_drawing, 0 when it did not start.
std::uintptr_t start_drawing();
void stop_drawing(std::uintptr_t token);

}  // namespace os
