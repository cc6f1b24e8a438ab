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
// Puts the text with a terminating zero on the open clipboard as CF_UNICODETEXT (a movable block that the
// system owns on success and that is freed on failure).
bool set_clipboard_unicode_text(const std::u16string& text);

// The change listener: the window receives wm_clipboardupdate, posted after every change of the clipboard.
bool add_clipboard_listener(hwnd window);
bool remove_clipboard_listener(hwnd window);

std::uint32_t clipboard_sequence_number();

}  // namespace os
