#pragma once

#include <windows.h>

#include "os/html_window_operations.h"
#include "os/own_window.h"

// The engine's own popup window, which the browser control fills: no frame, the system's drop shadow, and the
// shape of the page's card once the page gives it.
namespace os::html {

// A hidden popup window of size 0 with the handler; null on failure.
hwnd create_frame_window(message_handler handler);
// Limits the window to the card's rounded rectangle.
bool set_frame_shape(HWND window, const set_shape_operation& shape);
// Runs the system's move of the window by the mouse while the left button is held, as a press on a caption
// does; false without starting it when the button is not down.
bool start_frame_move(HWND window);

}  // namespace os::html
