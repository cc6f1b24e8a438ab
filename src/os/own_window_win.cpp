#include "os/own_window.h"

#include <memory>
#include <mutex>
#include <set>

#include "os/win_conversions_win.h"

namespace os {
namespace {

// What a window of ours carries in its user data: the handler, and enough to free it safely when the window
// goes away while one of its messages is still being handled, or while it is still being created.
struct window_state {
  message_handler handler;
  bool active = false;   // from wm_create to wm_destroy, the messages the handler receives
  bool creating = true;  // create_window still owns the state
  bool destroyed = false;
  int depth = 0;  // calls of the window procedure under way
};

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<window_state*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!state) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (message == WM_CREATE) {
    state->active = true;
  }
  // Counted over the default handling too, which may destroy the window (WM_CLOSE does): the state is freed
  // by the outermost call only, after its last use.
  ++state->depth;
  std::optional<std::intptr_t> handled;
  if (state->active) {
    handled = state->handler(win::from_native<hwnd>(window), message, wparam, lparam);
  }
  const LRESULT result = handled ? *handled : DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_DESTROY) {
    state->active = false;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    state->destroyed = true;
  }
  --state->depth;
  if (state->destroyed && state->depth == 0 && !state->creating) {
    delete state;
  }
  return result;
}

bool register_class(const std::wstring& name, std::uint32_t style) {
  static std::mutex mutex;
  static std::set<std::wstring> registered;
  std::lock_guard<std::mutex> lock(mutex);
  if (registered.count(name)) {
    return true;
  }
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = style;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = name.c_str();
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return false;
  }
  registered.insert(name);
  return true;
}

}  // namespace

hwnd create_window(const window_options& options, message_handler handler) {
  const std::wstring class_name = win::wide(options.class_name);
  if (!handler || !register_class(class_name, options.class_style)) {
    return hwnd();
  }
  auto state = std::make_unique<window_state>();
  state->handler = std::move(handler);
  HWND window = CreateWindowExW(options.ex_style, class_name.c_str(), win::wide(options.title).c_str(),
                                options.style, options.x, options.y, options.width, options.height,
                                win::native(options.parent), nullptr, GetModuleHandleW(nullptr), state.get());
  state->creating = false;
  if (!window || state->destroyed) {
    return hwnd();
  }
  // From here the window owns its state and frees it after wm_ncdestroy.
  state.release();
  return win::from_native<hwnd>(window);
}

bool destroy_window(hwnd window) {
  return DestroyWindow(win::native(window)) != FALSE;
}

std::intptr_t send_message(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  return SendMessageW(win::native(window), message, wparam, lparam);
}

std::uint32_t register_window_message(const std::u16string& name) {
  return RegisterWindowMessageW(win::wide(name).c_str());
}

bool show_window(hwnd window, int command) {
  return ShowWindow(win::native(window), command) != FALSE;
}

bool bring_window_to_top(hwnd window) {
  return BringWindowToTop(win::native(window)) != FALSE;
}

}  // namespace os
