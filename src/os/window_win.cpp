#include "os/window.h"

#include "os/win_conversions_win.h"

namespace os {
namespace {

rect layer_rect(const RECT& r) {
  return rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

hwnd foreground_window() {
  return win::from_native<hwnd>(GetForegroundWindow());
}

hwnd focus_window() {
  return win::from_native<hwnd>(GetFocus());
}

std::optional<gui_thread_info> get_gui_thread_info(thread_id thread) {
  GUITHREADINFO native{};
  native.cbSize = sizeof(native);
  if (!GetGUIThreadInfo(thread, &native)) {
    return std::nullopt;
  }
  gui_thread_info info;
  info.flags = native.flags;
  info.active = win::from_native<hwnd>(native.hwndActive);
  info.focus = win::from_native<hwnd>(native.hwndFocus);
  info.capture = win::from_native<hwnd>(native.hwndCapture);
  info.menu_owner = win::from_native<hwnd>(native.hwndMenuOwner);
  info.move_size = win::from_native<hwnd>(native.hwndMoveSize);
  info.caret = win::from_native<hwnd>(native.hwndCaret);
  info.caret_rect = layer_rect(native.rcCaret);
  return info;
}

window_ids window_thread_process(hwnd window) {
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(win::native(window), &process);
  if (thread == 0) {
    return {};
  }
  return window_ids{thread, process};
}

std::u16string window_text(hwnd window) {
  wchar_t text[256];
  const int length = GetWindowTextW(win::native(window), text, 256);
  return length > 0 ? win::u16(text, static_cast<std::size_t>(length)) : std::u16string();
}

std::u16string window_class_name(hwnd window) {
  wchar_t name[256];
  const int length = GetClassNameW(win::native(window), name, 256);
  return length > 0 ? win::u16(name, static_cast<std::size_t>(length)) : std::u16string();
}

std::optional<rect> window_rect(hwnd window) {
  RECT r;
  if (!GetWindowRect(win::native(window), &r)) {
    return std::nullopt;
  }
  return layer_rect(r);
}

std::uint32_t window_ex_style(hwnd window) {
  WINDOWINFO info{};
  info.cbSize = sizeof(info);
  if (!GetWindowInfo(win::native(window), &info)) {
    return 0;
  }
  return info.dwExStyle;
}

std::uint32_t window_style(hwnd window) {
  return static_cast<std::uint32_t>(GetWindowLongPtrW(win::native(window), GWL_STYLE));
}

hwnd parent_window(hwnd window) {
  HWND parent = GetAncestor(win::native(window), GA_PARENT);
  // A top-level window's GA_PARENT ancestor is the desktop window, which is not a parent in the caller's
  // sense.
  if (parent == GetDesktopWindow()) {
    return hwnd();
  }
  return win::from_native<hwnd>(parent);
}

bool is_window(hwnd window) {
  return IsWindow(win::native(window)) != FALSE;
}

bool set_foreground_window(hwnd window) {
  return SetForegroundWindow(win::native(window)) != FALSE;
}

screen_size primary_screen_size() {
  return screen_size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace os
