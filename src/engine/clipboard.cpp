/*
 * Borrows the system clipboard: every format is read into byte copies so the user's content can be
 * put back, text or saved contents are written through a hidden listener window that owns what the
 * program writes, and each clipboard change is reported to a callback. read_open_clipboard runs
 * only between open_clipboard and close_clipboard. It skips formats the system remakes from a
 * device-independent bitmap and gives up on any unreadable format or once past the byte limit.
 * put_clipboard gets every memory block before it opens the clipboard. The listener's window
 * creation sets the shared owner window, and its destruction clears it.
 */
#include "engine/clipboard.h"

#include <algorithm>
#include <memory>

#include "os/clipboard.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/window.h"

namespace sysutil {

namespace {

// More than this is not copied at every borrow: the clipboard is then left alone.
constexpr std::size_t kept_bytes_limit = std::size_t{64} << 20;

// The listener's window, which owns what the program writes: after EmptyClipboard of a clipboard opened
// without an owner, SetClipboardData fails.
os::hwnd& owner_window() {
  // One owner for the whole program, shared by every listener: the last window created becomes it,
  // and it is reset only when that same window is destroyed.
  static os::hwnd owner;
  return owner;
}

bool listed_before(std::uint32_t format,
                   std::vector<std::uint32_t>::const_iterator end,
                   const std::vector<std::uint32_t>& formats) {
  // Searches only [formats.begin(), end): passing the current position asks whether the format was
  // listed earlier, and passing formats.end() asks whether it is listed anywhere.
  return std::find(formats.begin(), end, format) != end;
}

// The system makes a bitmap, a palette and the second form of device-independent bitmap from the first such
// form listed (the clipboard lists the forms it makes right after their source), so they come back with
// it. A bitmap and a palette are handles that could not be kept otherwise.
bool made_from_device_independent_bitmap(std::vector<std::uint32_t>::const_iterator format,
                                         const std::vector<std::uint32_t>& formats) {
  // A bitmap or palette is skipped when either device-independent bitmap form is listed anywhere,
  // whatever their order.
  if (*format == os::cf_bitmap || *format == os::cf_palette)
    return listed_before(os::cf_dib, formats.end(), formats) ||
           listed_before(os::cf_dibv5, formats.end(), formats);
  // Only the first-listed of the two forms is kept; e.g. the list {cf_dibv5, cf_dib} keeps
  // cf_dibv5 (nothing before it) and skips cf_dib (cf_dibv5 came earlier).
  if (*format == os::cf_dib)
    return listed_before(os::cf_dibv5, format, formats);
  if (*format == os::cf_dibv5)
    return listed_before(os::cf_dib, format, formats);
  return false;
}

// Precondition: the caller has the clipboard open and closes it afterwards.
std::optional<clipboard_contents> read_open_clipboard() {
  const std::vector<std::uint32_t> formats = os::clipboard_formats();
  clipboard_contents contents;
  std::size_t kept_bytes = 0;
  for (auto format = formats.begin(); format != formats.end(); ++format) {
    if (made_from_device_independent_bitmap(format, formats))
      continue;
    std::optional<std::vector<std::uint8_t>> bytes = os::clipboard_data_bytes(*format);
    // One format that cannot be read fails the whole save, because putting back a partial copy
    // would lose that format.
    if (!bytes)
      return std::nullopt;
    // The total runs across all formats kept; the limit is 64 << 20 = 67,108,864 bytes, and the
    // format that takes the total past it fails the save.
    kept_bytes += bytes->size();
    if (kept_bytes > kept_bytes_limit)
      return std::nullopt;
    contents.formats.emplace_back(*format, std::move(*bytes));
  }
  // An empty clipboard yields contents with no formats, not an absent result.
  return contents;
}

}  // namespace

// Encodes UTF-16 little-endian with a two-byte terminator; e.g. u"A" (unit 0x0041) gives the bytes
// {0x41, 0x00, 0x00, 0x00}.
clipboard_contents clipboard_contents::of_text(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  // Two bytes per unit plus two for the terminator, so the loop never reallocates.
  bytes.reserve(2 * text.size() + 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return clipboard_contents{{{os::cf_unicodetext, std::move(bytes)}}};
}

std::optional<std::u16string> clipboard_contents::text() const {
  for (const auto& [format, bytes] : formats) {
    if (format != os::cf_unicodetext)
      continue;
    std::u16string text;
    // Decoding stops at the first zero unit or when fewer than two bytes remain, so the terminator
    // and any odd trailing byte are dropped; {0x41, 0x00, 0x00, 0x00} gives u"A".
    for (std::size_t i = 0; i + 1 < bytes.size() && (bytes[i] || bytes[i + 1]); i += 2)
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    // Only the first Unicode-text entry is read.
    return text;
  }
  return std::nullopt;
}

std::optional<std::u16string> get_clipboard_text() {
  // Checked before opening, so a clipboard without text is never held open.
  if (!os::clipboard_format_available(os::cf_unicodetext))
    return std::nullopt;
  if (!os::open_clipboard(os::hwnd()))
    return std::nullopt;
  std::optional<std::u16string> text = os::clipboard_unicode_text();
  os::close_clipboard();
  return text;
}

std::optional<clipboard_contents> save_clipboard() {
  // Opened with no owner, since this only reads.
  if (!os::open_clipboard(os::hwnd()))
    return std::nullopt;
  std::optional<clipboard_contents> contents = read_open_clipboard();
  os::close_clipboard();
  return contents;
}

void put_clipboard(const clipboard_contents& contents, std::optional<std::uint32_t> only_at_sequence) {
  std::vector<std::unique_ptr<os::clipboard_block>> blocks;
  for (const auto& [format, bytes] : contents.formats) {
    blocks.push_back(std::make_unique<os::clipboard_block>(bytes));
    // A block that tests false has no memory; returning here leaves the clipboard unopened and
    // unchanged, and the blocks made so far are freed.
    if (!*blocks.back())
      return;
  }
  if (!os::open_clipboard(owner_window()))
    return;
  // The sequence number is compared only while the clipboard is open, so nothing else can write
  // between the check and the write; on a mismatch the newer content stays.
  if (!only_at_sequence || os::clipboard_sequence_number() == *only_at_sequence) {
    os::empty_clipboard();
    for (std::size_t i = 0; i < blocks.size(); ++i)
      os::set_clipboard_data(contents.formats[i].first, *blocks[i]);
  }
  os::close_clipboard();
}

void set_clipboard_text(const std::u16string& text) {
  put_clipboard(clipboard_contents::of_text(text));
}

void clear_clipboard() {
  // Contents with no formats: the clipboard is emptied and nothing is set.
  put_clipboard(clipboard_contents());
}

bool clipboard_written_by_program() {
  const os::hwnd owner = os::clipboard_owner();
  // A clipboard with no owner is never counted as the program's, even when no listener exists and
  // owner_window() is null as well.
  return owner && owner == owner_window();
}

std::uint32_t clipboard_owner_process() {
  return os::window_thread_process(os::clipboard_owner()).process;
}

clipboard_listener::clipboard_listener(std::function<void()> on_change) : on_change_(std::move(on_change)) {}

clipboard_listener::~clipboard_listener() {
  // The handle may already have been destroyed elsewhere; wm_destroy also nulls window_, so this
  // never destroys twice.
  if (window_ && os::is_window(window_))
    os::destroy_window(window_);
}

bool clipboard_listener::create(os::hwnd parent) {
  os::window_options options;
  options.class_name = u"Kestrune clipboard listener";
  // Zero size at the origin: the visible style shows nothing.
  options.style = os::ws_child | os::ws_visible | os::ws_clipsiblings | os::ws_clipchildren;
  options.parent = parent;
  options.x = 0;
  options.y = 0;
  options.width = 0;
  options.height = 0;
  // The lambda keeps `this`, which is why copying is deleted and the destructor destroys the
  // window.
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
      // Registration and ownership happen in wm_create, so both are in place before create_window
      // returns.
      os::add_clipboard_listener(window);
      owner_window() = window;
      return 0;
    case os::wm_destroy:
      os::remove_clipboard_listener(window);
      // Cleared only while this window is still the owner, so destroying an older listener leaves
      // a newer one's ownership in place.
      if (owner_window() == window)
        owner_window() = os::hwnd();
      // Nulled so the destructor does not destroy the window again.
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
      // No result: the message goes to default handling.
      return std::nullopt;
  }
}

}  // namespace sysutil
