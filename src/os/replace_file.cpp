#include "os/replace_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "os/random.h"

namespace os {

namespace fs = std::filesystem;

namespace {

// Tries for a name that nothing stands at, for when "<name>.tmp" is taken by what cannot be removed.
constexpr int unique_name_attempts = 4;

std::optional<fs::path> unique_temporary_name(const fs::path& file) {
  std::uint8_t random[8];
  if (!random_bytes(random, sizeof random))
    return std::nullopt;
  static const char digits[] = "0123456789abcdef";
  std::string suffix = ".";
  for (const std::uint8_t byte : random) {
    suffix += digits[byte >> 4];
    suffix += digits[byte & 0x0F];
  }
  suffix += ".tmp";
  fs::path name = file;
  name += suffix;
  return name;
}

// Writes the bytes to a new file beside `file` and gives its name: "<name>.tmp", where a file left there by
// an earlier run is removed first; when that name is held by what cannot be removed (a folder), a name with
// a random part.
std::optional<fs::path> write_temporary(const fs::path& file, std::string_view bytes) {
  fs::path usual = file;
  usual += ".tmp";
  std::error_code error;
  const fs::file_status left_there = fs::symlink_status(usual, error);
  if (fs::exists(left_there) && !fs::is_directory(left_there))
    fs::remove(usual, error);
  if (write_new_file(usual, bytes))
    return usual;
  for (int attempt = 0; attempt < unique_name_attempts; ++attempt) {
    const std::optional<fs::path> unique = unique_temporary_name(file);
    if (!unique)
      return std::nullopt;
    if (write_new_file(*unique, bytes))
      return unique;
  }
  return std::nullopt;
}

}  // namespace

bool replace_file(const fs::path& file, std::string_view bytes) {
  const std::optional<fs::path> temporary = write_temporary(file, bytes);
  if (!temporary)
    return false;
  if (rename_over(*temporary, file))
    return true;
  std::error_code error;
  fs::remove(*temporary, error);
  return false;
}

}  // namespace os
