#include "os/bounded_file.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace os {

namespace fs = std::filesystem;

namespace {

// The names a damaged file may be set aside to: enough for a file damaged at start after start, few enough
// that a folder full of them is not searched for long.
constexpr int aside_names = 100;

}  // namespace

bounded_file read_bounded_file(const fs::path& file, std::size_t limit) {
  bounded_file content;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found)
    return content;
  if (error || status.type() != fs::file_type::regular) {
    content.result = bounded_file::outcome::not_a_file;
    return content;
  }
  const std::uintmax_t size = fs::file_size(file, error);
  if (!error && size > limit) {
    content.result = bounded_file::outcome::too_large;
    return content;
  }
  std::ifstream in = open_for_reading(file);
  if (!in.is_open()) {
    content.result = bounded_file::outcome::unreadable;
    return content;
  }
  // Read in pieces up to one byte past the limit, which tells a file that grew past it since its size was
  // taken.
  constexpr std::size_t piece = 64 * 1024;
  if (!error)
    content.bytes.reserve(static_cast<std::size_t>(size));
  while (in && content.bytes.size() <= limit) {
    const std::size_t before = content.bytes.size();
    content.bytes.resize(before + std::min(piece, limit + 1 - before));
    in.read(content.bytes.data() + before, static_cast<std::streamsize>(content.bytes.size() - before));
    content.bytes.resize(before + static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    content.bytes.clear();
    content.result = bounded_file::outcome::unreadable;
  } else if (content.bytes.size() > limit) {
    content.bytes.clear();
    content.result = bounded_file::outcome::too_large;
  } else {
    content.result = bounded_file::outcome::read;
  }
  return content;
}

bool set_aside_damaged(const fs::path& file) {
  for (int number = 0; number < aside_names; ++number) {
    fs::path aside = file;
    aside += ".damaged";
    if (number > 0)
      aside += "." + std::to_string(number);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(aside, error)))
      return rename_to_free_name(file, aside);
  }
  return false;
}

}  // namespace os
