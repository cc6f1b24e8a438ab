#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/handles.h"

// The clipboard the program borrows, and the window through which it learns that the clipboard changed.
namespace sysutil {

// What the clipboard held: each format with its bytes, in the order the clipboard listed them. No formats is
// an empty clipboard.
struct clipboard_contents {
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> formats;

  static clipboard_contents of_text(const std::u16string& text);
  // The Unicode text among the formats; absent when there is none.
  std::optional<std::u16string> text() const;
};

// The clipboard's Unicode text; absent when there is none or the clipboard cannot be opened (another program
// holds it), so that "unreadable" never reads as an empty text.
std::optional<std::u16string> get_clipboard_text();
// Every format of the clipboard, to be put back after the program borrowed it. Absent when the clipboard
// cannot be opened or holds what cannot be put back: data that is a handle and that the system does not
// also make from a memory format, data that cannot be had, or more than the program keeps. The clipboard is
// then not to be borrowed.
std::optional<clipboard_contents> save_clipboard();
// Replaces the clipboard's content with the contents; nothing changes when the clipboard cannot be opened or
// the memory for them cannot be had, nor when the clipboard's sequence number is no longer the one given.
void put_clipboard(const clipboard_contents& contents, std::optional<std::uint32_t> only_at_sequence = {});
void set_clipboard_text(const std::u16string& text);
// Empties the clipboard; nothing changes when it cannot be opened.
void clear_clipboard();
// Whether the program itself wrote the clipboard's content; else the process of the window that did, 0 when
// there is none.
bool clipboard_written_by_program();
std::uint32_t clipboard_owner_process();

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
