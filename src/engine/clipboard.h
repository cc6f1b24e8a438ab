#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "os/handles.h"

// The clipboard text the program borrows, and the window through which it learns that the clipboard changed.
namespace sysutil {

// The clipboard's Unicode text; absent when there is none or the clipboard cannot be opened (another program
// holds it), so that "unreadable" never reads as an empty text.
std::optional<std::u16string> get_clipboard_text();
// Replaces the clipboard's content with the text; nothing changes when the clipboard cannot be opened or the
// memory for the text cannot be had.
void set_clipboard_text(const std::u16string& text);
// Empties the clipboard; nothing changes when it cannot be opened.
void clear_clipboard();

// A hidden child window registered as a clipboard-format listener; every clipboard change calls the callback.
// While it exists its window is the owner the program writes the clipboard with.
class clipboard_listener {
 public:
  explicit clipboard_listener(std::function<void()> on_change);
  clipboard_listener(const clipboard_listener&) = delete;
  clipboard_listener& operator=(const clipboard_listener&) = delete;
  ~clipboard_listener();

  // Creates the window as a child of the parent; false when it cannot be made.
  bool create(os::hwnd parent);
  os::hwnd window() const { return window_; }

  // The message map: a result for the messages it handles, empty for the rest.
  std::optional<std::intptr_t> ProcessWindowMessage(os::hwnd window,
                                                    std::uint32_t message,
                                                    std::uintptr_t wparam,
                                                    std::intptr_t lparam);

 private:
  std::function<void()> on_change_;
  os::hwnd window_;
};

}  // namespace sysutil
