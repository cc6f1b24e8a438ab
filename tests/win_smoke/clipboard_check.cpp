#include "checks.h"
#include "os/clipboard.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "pump.h"

namespace smoke {
namespace {

const std::u16string text = u"Smoke \u043f\u0440\u0438\u0432\u0435\u0442 \U0001F600";

std::string write_text(os::hwnd owner) {
  os::clipboard_text_block block(text);
  if (!block) {
    return "no memory block could be made for the text";
  }
  if (!os::open_clipboard(owner)) {
    return "the clipboard could not be opened for writing";
  }
  std::string failure;
  if (!os::empty_clipboard()) {
    failure = "the clipboard could not be emptied";
  } else if (!os::set_clipboard_unicode_text(block)) {
    failure = "the text could not be put on the clipboard";
  }
  os::close_clipboard();
  return failure;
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

std::string clipboard_text_round_trip() {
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
    failure = write_text(window);
    if (failure.empty()) {
      failure = read_text();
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
