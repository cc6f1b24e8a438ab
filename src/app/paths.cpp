#include "app/paths.h"

#include <algorithm>

#include <boost/format.hpp>

#include "os/processes.h"
#include "os/shell.h"

namespace {

// Windows handles no path longer than this many units.
constexpr std::size_t longest_windows_path = 32767;

// The system cuts a path that does not fit to the buffer less one unit, so a result that fills the buffer may
// be cut: it is read again with a buffer twice as large, at last with one that holds the longest path and
// more.
std::u16string full_executable_path(std::size_t capacity) {
  for (;;) {
    auto path = os::executable_path(capacity);
    if (path.size() + 1 < capacity) {
      return path;
    }
    if (capacity > longest_windows_path + 1) {
      return {};
    }
    capacity = std::min(capacity * 2, longest_windows_path + 2);
  }
}

bool is_ascii_letter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

std::u16string executable_path() {
  return full_executable_path(261);
}

std::u16string executable_path_long() {
  return full_executable_path(1024);
}

std::u16string app_data_folder() {
  return os::app_data_folder();
}

std::u16string path_file_name(std::u16string_view path) {
  const std::size_t root = path.size() >= 2 && path[1] == u':' && is_ascii_letter(path[0]) ? 2 : 0;
  const auto last_separator = path.find_last_of(u"\\/");
  if (last_separator == std::u16string_view::npos || last_separator < root) {
    return std::u16string(path.substr(root));
  }
  return std::u16string(path.substr(last_separator + 1));
}

std::optional<semantic_version> file_version(const std::u16string& path) {
  const auto numbers = os::file_fixed_version(path);
  if (!numbers) {
    return std::nullopt;
  }
  semantic_version version(
      (boost::format("%u.%u.%u.%u") % numbers->major % numbers->minor % numbers->build % numbers->revision)
          .str());
  if (!version.valid) {
    return std::nullopt;
  }
  return version;
}
