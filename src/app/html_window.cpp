/*
 * Serves page windows their resources from the embedded UI archive, screens the addresses pages
 * ask to open, and manages a page window's lifetime. open wires the engine window's callbacks to
 * the object through weak pointers. The object keeps itself alive through self_ until the engine
 * reports the window destroyed.
 */
#include "app/html_window.h"

#include <algorithm>
#include <utility>

#include "app/ui_archive.h"
#include "os/shell.h"

namespace kestrune {
namespace {

constexpr std::u16string_view app_prefix = u"this://app/";
constexpr std::u16string_view opened_scheme = u"https://";

// The one archive reader of the process, replaced by each call to open_ui_archive.
std::unique_ptr<ui_archive_reader>& archive_handle() {
  static std::unique_ptr<ui_archive_reader> handle;
  return handle;
}

// Treats as blank or control: C0 codes and space, DEL through no-break space, and the listed
// Unicode spaces, separators and byte-order mark.
bool is_control_or_space(char16_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

char16_t ascii_lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

void open_ui_archive() {
  const auto [data, size] = ui_archive();
  archive_handle() = std::make_unique<ui_archive_reader>(data, size);
}

std::optional<std::vector<std::uint8_t>> app_resource(const std::u16string& address) {
  const auto& archive = archive_handle();
  std::u16string_view path(address);
  if (!archive || path.substr(0, app_prefix.size()) != app_prefix) {
    return std::nullopt;
  }
  path.remove_prefix(app_prefix.size());
  if (path.substr(0, 2) == u"//") {
    path.remove_prefix(2);
  }
  return archive->find(path);
}

bool may_open_address(std::u16string_view address) {
  if (address.size() <= opened_scheme.size() ||
      std::any_of(address.begin(), address.end(), is_control_or_space)) {
    return false;
  }
  return std::equal(opened_scheme.begin(), opened_scheme.end(), address.begin(),
                    [](char16_t expected, char16_t c) { return ascii_lower(c) == expected; });
}

void html_window::open(const std::u16string& address) {
  // Callbacks hold only a weak pointer, so the engine cannot keep the object alive; self_ alone
  // does that.
  const std::weak_ptr<html_window> weak = shared_from_this();
  os::html::window_callbacks callbacks;
  callbacks.script_call = [weak](const std::string& name, const std::vector<os::html::value>& arguments) {
    const auto window = weak.lock();
    return window ? window->script_call(name, arguments) : std::nullopt;
  };
  callbacks.load_resource = app_resource;
  callbacks.open_address = [](const std::u16string& target) {
    if (may_open_address(target)) {
      os::open_address(target);
    }
  };
  callbacks.destroyed = [weak] {
    if (const auto window = weak.lock()) {
      window->on_destroyed();
    }
  };
  window_ = os::html::open_window(address, std::move(callbacks));
  // The self-reference is taken only when the engine window exists. After a failed open, the
  // caller's pointer is the last owner.
  if (window_) {
    self_ = shared_from_this();
  }
}

// The destroyed callback's locked pointer keeps the object alive until this returns, so dropping
// self_ here is the last use.
void html_window::on_destroyed() {
  window_ = os::hwnd{};
  self_.reset();
}

// Calls made after the window is gone are dropped.
void html_window::call_page(const std::string& name, const std::vector<os::html::value>& arguments) {
  if (window_) {
    os::html::call_function(window_, name, arguments);
  }
}

}  // namespace kestrune
