#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "os/handles.h"

// Window queries: foreground, focus, GUI thread info, text, class, rectangle, styles, screen size.
namespace os {

struct rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const rect& a, const rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

// What GetGUIThreadInfo tells of a thread; null windows where the thread has none.
struct gui_thread_info {
  std::uint32_t flags = 0;
  hwnd active;
  hwnd focus;
  hwnd capture;
  hwnd menu_owner;
  hwnd move_size;
  hwnd caret;
  rect caret_rect;
};

struct window_ids {
  thread_id thread = 0;
  process_id process = 0;
};

constexpr std::uint32_t ws_ex_topmost = 0x00000008;
// The edit-control style of a field that shows what is typed as masked characters.
constexpr std::uint32_t es_password = 0x00000020;

hwnd foreground_window();
// The focus window of the calling thread (GetFocus).
hwnd focus_window();
// GetGUIThreadInfo; thread 0 is the foreground thread. Empty on failure.
std::optional<gui_thread_info> get_gui_thread_info(thread_id thread);
// GetWindowThreadProcessId; both 0 for a window that does not exist.
window_ids window_thread_process(hwnd window);
// GetWindowTextW into a 256-unit buffer: at most 255 units; empty on failure.
std::u16string window_text(hwnd window);
// GetClassNameW into a 256-unit buffer; empty on failure.
std::u16string window_class_name(hwnd window);
// GetWindowRect.
std::optional<rect> window_rect(hwnd window);
// The extended style of GetWindowInfo; 0 on failure.
std::uint32_t window_ex_style(hwnd window);
// The style (GetWindowLongPtrW, GWL_STYLE), with the control's own style bits; 0 on failure.
std::uint32_t window_style(hwnd window);
// The parent window (GetAncestor, GA_PARENT rules: null for a top-level window).
hwnd parent_window(hwnd window);
bool is_window(hwnd window);
bool set_foreground_window(hwnd window);

// The primary screen's size (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN).
struct screen_size {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
screen_size primary_screen_size();

}  // namespace os
