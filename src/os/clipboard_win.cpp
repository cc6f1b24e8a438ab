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

std::optional<std::u16string> clipboard_unicode_text() {
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) {
    return std::nullopt;
  }
  const auto* units = static_cast<const wchar_t*>(GlobalLock(data));
  if (!units) {
    return std::u16string();
  }
  const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < capacity && units[length] != 0) {
    ++length;
  }
  std::u16string text = win::u16(units, length);
  GlobalUnlock(data);
  return text;
}

clipboard_text_block::clipboard_text_block(const std::u16string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!block) {
    return;
  }
  auto* units = static_cast<wchar_t*>(GlobalLock(block));
  if (!units) {
    GlobalFree(block);
    return;
  }
  std::copy(text.begin(), text.end(), units);
  units[text.size()] = 0;
  GlobalUnlock(block);
  handle_ = reinterpret_cast<std::uintptr_t>(block);
}

clipboard_text_block::~clipboard_text_block() {
  if (handle_) {
    GlobalFree(reinterpret_cast<HGLOBAL>(handle_));
  }
}

bool set_clipboard_unicode_text(clipboard_text_block& block) {
  if (!block || !SetClipboardData(CF_UNICODETEXT, reinterpret_cast<HGLOBAL>(block.handle_))) {
    return false;
  }
  block.handle_ = 0;
  return true;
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
