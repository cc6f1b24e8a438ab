#include <algorithm>

#include "checks.h"
#include "os/clipboard.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "pump.h"

namespace smoke {
namespace {

const std::u16string text = u"Smoke \u043f\u0440\u0438\u0432\u0435\u0442 \U0001F600";
// A file list's bytes, as a second format beside the text.
const std::vector<std::uint8_t> file_list = {20, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0,
                                             0,  0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 0, 0};

std::vector<std::uint8_t> text_bytes() {
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

std::string write_content(os::hwnd owner) {
  os::clipboard_block text_block(text_bytes());
  os::clipboard_block files_block(file_list);
  if (!text_block || !files_block) {
    return "no memory block could be made for the content";
  }
  if (!os::open_clipboard(owner)) {
    return "the clipboard could not be opened for writing";
  }
  std::string failure;
  if (!os::empty_clipboard()) {
    failure = "the clipboard could not be emptied";
  } else if (!os::set_clipboard_data(os::cf_unicodetext, text_block)) {
    failure = "the text could not be put on the clipboard";
  } else if (!os::set_clipboard_data(os::cf_hdrop, files_block)) {
    failure = "the file list could not be put on the clipboard";
  }
  os::close_clipboard();
  return failure;
}

std::string read_file_list(os::hwnd owner) {
  if (os::clipboard_owner() != owner) {
    return "the clipboard's owner is not the window that wrote it";
  }
  if (!os::open_clipboard()) {
    return "the clipboard could not be opened for reading";
  }
  const std::vector<std::uint32_t> formats = os::clipboard_formats();
  const std::optional<std::vector<std::uint8_t>> files = os::clipboard_data_bytes(os::cf_hdrop);
  os::close_clipboard();
  if (std::find(formats.begin(), formats.end(), os::cf_hdrop) == formats.end()) {
    return "the clipboard does not list the file list";
  }
  return files == file_list ? std::string() : "the clipboard gave back different file list bytes";
}

std::string read_text() {
  if (!os::clipboard_format_available(os::cf_unicodetext)) {
    return "the clipboard holds no Unicode text";
  }
  if (!os::open_clipboard()) {
    return "the clipboard could not be opened for reading";
  }
  const std::optional<std::u16string> read = os::clipboard_unicode_text();
  os::close_clipboard();
  if (!read) {
    return "the clipboard gave no Unicode text";
  }
  return *read == text ? std::string() : "the clipboard gave back a different text";
}

}  // namespace

std::string clipboard_round_trip() {
  int updates = 0;
  os::window_options options;
  options.class_name = u"KestruneSmokeClipboard";
  const os::hwnd window = os::create_window(options,
                                            [&updates](os::hwnd, std::uint32_t message, std::uintptr_t,
                                                       std::intptr_t) -> std::optional<std::intptr_t> {
                                              if (message == os::wm_clipboardupdate) {
                                                ++updates;
                                                return 0;
                                              }
                                              return std::nullopt;
                                            });
  if (!window) {
    return "the listener window could not be made";
  }
  std::string failure;
  const std::uint32_t sequence = os::clipboard_sequence_number();
  if (!os::add_clipboard_listener(window)) {
    failure = "the clipboard listener could not be added";
  } else {
    failure = write_content(window);
    if (failure.empty()) {
      failure = read_text();
    }
    if (failure.empty()) {
      failure = read_file_list(window);
    }
    if (failure.empty() && os::clipboard_sequence_number() == sequence) {
      failure = "the sequence number did not change";
    }
    if (failure.empty() && !pump_until([&updates] { return updates > 0; }, 3000)) {
      failure = "the listener was not told of the change";
    }
    os::remove_clipboard_listener(window);
  }
  os::destroy_window(window);
  return failure;
}

}  // namespace smoke
