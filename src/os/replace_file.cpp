#include "os/replace_file.h"

#include <system_error>

namespace os {

namespace fs = std::filesystem;

bool replace_file(const fs::path& file, std::string_view bytes) {
  fs::path temporary = file;
  temporary += ".tmp";
  std::error_code error;
  const fs::file_status left_there = fs::symlink_status(temporary, error);
  if (fs::exists(left_there) && !fs::is_directory(left_there))
    fs::remove(temporary, error);
  if (!write_new_file(temporary, bytes))
    return false;
  fs::rename(temporary, file, error);
  if (!error)
    return true;
  fs::remove(temporary, error);
  return false;
}

}  // namespace os
