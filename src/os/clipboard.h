#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/handles.h"

// The clipboard: formats, their data, emptying, the owner, change listeners and the sequence number.
namespace os {

constexpr std::uint32_t cf_text = 1;
constexpr std::uint32_t cf_bitmap = 2;
constexpr std::uint32_t cf_metafilepict = 3;
constexpr std::uint32_t cf_dib = 8;
constexpr std::uint32_t cf_palette = 9;
constexpr std::uint32_t cf_unicodetext = 13;
constexpr std::uint32_t cf_enhmetafile = 14;
constexpr std::uint32_t cf_hdrop = 15;
constexpr std::uint32_t cf_locale = 16;
constexpr std::uint32_t cf_dibv5 = 17;
constexpr std::uint32_t cf_gdiobjfirst = 0x300;

// Whether the format's data is a memory block, the only kind whose bytes can be copied and put back. The
// others are handles: bitmaps, palettes and metafiles (a metafile picture's block holds a metafile handle),
// owner-display formats, and the private and GDI-object ranges, whose handles mean something only to the
// program that put them there.
constexpr bool clipboard_format_is_memory(std::uint32_t format) {
  switch (format) {
    case cf_bitmap:
    case cf_metafilepict:
    case cf_palette:
    case cf_enhmetafile:
      return false;
    default:
      return (format >= cf_text && format <= cf_dibv5) || format == 0x81 || format >= 0xC000;
  }
}

bool clipboard_format_available(std::uint32_t format);

// OpenClipboard with the given owner window (null: no owner); false while another program holds the clipboard
// open. A clipboard opened without an owner and then emptied refuses set_clipboard_data, so writers pass a
// window of their own.
bool open_clipboard(hwnd owner = hwnd());
bool close_clipboard();
// EmptyClipboard; the clipboard must be open. The window it was opened with becomes the owner.
bool empty_clipboard();

// The formats of the open clipboard in the order it lists them, those the system makes from others included.
std::vector<std::uint32_t> clipboard_formats();
// The bytes of a memory format's block on the open clipboard; empty optional when the format is no memory
// format, is not there, or its data cannot be had.
std::optional<std::vector<std::uint8_t>> clipboard_data_bytes(std::uint32_t format);
// The CF_UNICODETEXT data of the open clipboard: empty optional when there is none; the text up to its first
// zero unit and never beyond the data block; an empty text when the block cannot be locked.
std::optional<std::u16string> clipboard_unicode_text();

// A movable memory block holding the bytes of one format. Writers make it before they open and empty the
// clipboard, so that memory that cannot be had leaves the clipboard as it was. It is freed at destruction
// unless the clipboard took it.
class clipboard_block {
 public:
  explicit clipboard_block(const std::vector<std::uint8_t>& bytes);
  ~clipboard_block();
  clipboard_block(const clipboard_block&) = delete;
  clipboard_block& operator=(const clipboard_block&) = delete;

  // False when the memory could not be had or the clipboard took the block.
  explicit operator bool() const { return handle_ != 0; }

 private:
  friend bool set_clipboard_data(std::uint32_t format, clipboard_block& block);
  std::uintptr_t handle_ = 0;
};

// Puts the block on the open clipboard as the format; on success the system owns it.
bool set_clipboard_data(std::uint32_t format, clipboard_block& block);

// The window that owns the clipboard's content (GetClipboardOwner); null when none does.
hwnd clipboard_owner();

// The change listener: the window receives wm_clipboardupdate, posted after every change of the clipboard.
bool add_clipboard_listener(hwnd window);
bool remove_clipboard_listener(hwnd window);

std::uint32_t clipboard_sequence_number();

}  // namespace os
