#include "engine/clipboard.h"

#include "os/clipboard.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/window.h"

namespace sysutil {

namespace {

// The listener's window, which owns what the program writes: after EmptyClipboard of a clipboard opened
// without an owner, SetClipboardData fails.
os::hwnd& owner_window() {
  static os::hwnd owner;
  return owner;
}

}  // namespace

std::optional<std::u16string> get_clipboard_text() {
  if (!os::clipboard_format_available(os::cf_unicodetext))
    return std::nullopt;
  if (!os::open_clipboard(os::hwnd()))
    return std::nullopt;
  std::optional<std::u16string> text = os::clipboard_unicode_text();
  os::close_clipboard();
  return text;
}

void set_clipboard_text(const std::u16string& text) {
  os::clipboard_text_block block(text);
  if (!block || !os::open_clipboard(owner_window()))
    return;
  os::empty_clipboard();
  os::set_clipboard_unicode_text(block);
  os::close_clipboard();
}

void clear_clipboard() {
  if (!os::open_clipboard(os::hwnd()))
    return;
  os::empty_clipboard();
  os::close_clipboard();
}

clipboard_listener::clipboard_listener(std::function<void()> on_change) : on_change_(std::move(on_change)) {}

clipboard_listener::~clipboard_listener() {
  if (window_ && os::is_window(window_))
    os::destroy_window(window_);
}

bool clipboard_listener::create(os::hwnd parent) {
  os::window_options options;
  options.class_name = u"Kestrune clipboard listener";
  options.style = os::ws_child | os::ws_visible | os::ws_clipsiblings | os::ws_clipchildren;
  options.parent = parent;
  options.x = 0;
  options.y = 0;
  options.width = 0;
  options.height = 0;
  window_ = os::create_window(
      options, [this](os::hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
        return ProcessWindowMessage(window, message, wparam, lparam);
      });
  return static_cast<bool>(window_);
}

std::optional<std::intptr_t> clipboard_listener::ProcessWindowMessage(os::hwnd window,
                                                                      std::uint32_t message,
                                                                      std::uintptr_t,
                                                                      std::intptr_t) {
  switch (message) {
    case os::wm_create:
      os::add_clipboard_listener(window);
      owner_window() = window;
      return 0;
    case os::wm_destroy:
      os::remove_clipboard_listener(window);
      if (owner_window() == window)
        owner_window() = os::hwnd();
      window_ = os::hwnd();
      return 0;
    case os::wm_clipboardupdate:
      // The change is the engine's business; a fault there must not cross the window procedure.
      try {
        on_change_();
      } catch (...) {
      }
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace sysutil
