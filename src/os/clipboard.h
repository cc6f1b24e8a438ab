#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "os/handles.h"

// The clipboard: formats, text, emptying, change listeners and the sequence number.
namespace os {

constexpr std::uint32_t cf_text = 1;
constexpr std::uint32_t cf_bitmap = 2;
constexpr std::uint32_t cf_unicodetext = 13;

bool clipboard_format_available(std::uint32_t format);

// OpenClipboard with the given owner window (null: no owner); false while another program holds the clipboard
// open. A clipboard opened without an owner and then emptied refuses set_clipboard_unicode_text, so writers
// pass a window of their own.
bool open_clipboard(hwnd owner = hwnd());
bool close_clipboard();
// EmptyClipboard; the clipboard must be open.
bool empty_clipboard();

// The CF_UNICODETEXT data of the open clipboard: empty optional when there is none; the text up to its first
// zero unit and never beyond the data block; an empty text when the block cannot be locked.
std::optional<std::u16string> clipboard_unicode_text();
// A movable memory block holding a text and its terminating zero, for CF_UNICODETEXT. Writers make it before
// they open and empty the clipboard, so that memory that cannot be had leaves the clipboard as it was. It is
// freed at destruction unless the clipboard took it.
class clipboard_text_block {
 public:
  explicit clipboard_text_block(const std::u16string& text);
  ~clipboard_text_block();
  clipboard_text_block(const clipboard_text_block&) = delete;
  clipboard_text_block& operator=(const clipboard_text_block&) = delete;

  // False when the memory could not be had or the clipboard took the block.
  explicit operator bool() const { return handle_ != 0; }

 private:
  friend bool set_clipboard_unicode_text(clipboard_text_block& block);
  std::uintptr_t handle_ = 0;
};

// Puts the block on the open clipboard as CF_UNICODETEXT; on success the system owns it.
bool set_clipboard_unicode_text(clipboard_text_block& block);

// The change listener: the window receives wm_clipboardupdate, posted after every change of the clipboard.
bool add_clipboard_listener(hwnd window);
bool remove_clipboard_listener(hwnd window);

std::uint32_t clipboard_sequence_number();

}  // namespace os
