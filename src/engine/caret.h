#pragma once

#include <optional>

#include "os/handles.h"
#include "os/window.h"

// The caret of the focused control, as the system knows it: the window that shows it and its rectangle there.
struct caret_position {
  os::hwnd window;
  os::rect place;

  friend bool operator==(const caret_position& a, const caret_position& b) {
    return a.window == b.window && a.place == b.place;
  }
};

// The foreground thread's caret; empty when the focused control shows none the system knows of (a browser's
// page, a control that draws its own).
std::optional<caret_position> focused_caret();
