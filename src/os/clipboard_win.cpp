/*
 * Wraps the Windows clipboard calls, turning BOOL results into bool and copying clipboard memory
 * into vectors and strings. Reading formats and data relies on open_clipboard having succeeded
 * first, with close_clipboard afterwards. clipboard_block owns a movable global memory block
 * filled from bytes until set_clipboard_data hands it to the system.
 */
#include "os/clipboard.h"

#include <algorithm>

#include "os/win_conversions_win.h"

namespace os {

bool clipboard_format_available(std::uint32_t format) {
  return IsClipboardFormatAvailable(format) != FALSE;
}

bool open_clipboard(hwnd owner) {
  return OpenClipboard(win::native(owner)) != FALSE;
}

bool close_clipboard() {
  return CloseClipboard() != FALSE;
}

bool empty_clipboard() {
  return EmptyClipboard() != FALSE;
}

std::vector<std::uint32_t> clipboard_formats() {
  std::vector<std::uint32_t> formats;
  // Enumeration starts from 0 and each call returns the format after the one given; 0 ends the
  // list, so a clipboard holding formats 1 and 13 gives {1, 13}.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    formats.push_back(format);
  }
  return formats;
}

std::optional<std::vector<std::uint8_t>> clipboard_data_bytes(std::uint32_t format) {
  if (!clipboard_format_is_memory(format)) {
    return std::nullopt;
  }
  HANDLE data = GetClipboardData(format);
  if (!data) {
    return std::nullopt;
  }
  // GlobalSize can exceed the bytes first put in, so the copy may carry trailing allocation bytes.
  const std::size_t size = GlobalSize(data);
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(data));
  if (!bytes) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  GlobalUnlock(data);
  return copy;
}

std::optional<std::u16string> clipboard_unicode_text() {
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) {
    return std::nullopt;
  }
  const auto* units = static_cast<const wchar_t*>(GlobalLock(data));
  if (!units) {
    return std::u16string();
  }
  // Capacity counts UTF-16 units: a 12-byte block gives 6, and the scan stops at the first NUL
  // before that, so padding after the terminator is dropped and a block without one is read whole.
  const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < capacity && units[length] != 0) {
    ++length;
  }
  std::u16string text = win::u16(units, length);
  GlobalUnlock(data);
  return text;
}

clipboard_block::clipboard_block(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) {
    return;
  }
  auto* target = static_cast<std::uint8_t*>(GlobalLock(block));
  if (!target) {
    GlobalFree(block);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), target);
  GlobalUnlock(block);
  handle_ = reinterpret_cast<std::uintptr_t>(block);
}

clipboard_block::~clipboard_block() {
  if (handle_) {
    GlobalFree(reinterpret_cast<HGLOBAL>(handle_));
  }
}

bool set_clipboard_data(std::uint32_t format, clipboard_block& block) {
  if (!block || !SetClipboardData(format, reinterpret_cast<HGLOBAL>(block.handle_))) {
    return false;
  }
  // Once SetClipboardData succeeds the system owns the memory, and zeroing handle_ keeps the
  // destructor from freeing it; on failure the block keeps it and frees it itself.
  block.handle_ = 0;
  return true;
}

hwnd clipboard_owner() {
  return win::from_native<hwnd>(GetClipboardOwner());
}

bool add_clipboard_listener(hwnd window) {
  return AddClipboardFormatListener(win::native(window)) != FALSE;
}

bool remove_clipboard_listener(hwnd window) {
  return RemoveClipboardFormatListener(win::native(window)) != FALSE;
}

std::uint32_t clipboard_sequence_number() {
  return GetClipboardSequenceNumber();
}

}  // namespace os
