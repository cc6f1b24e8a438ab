/*
 * Makes a folder with a fresh name under the temporary directory, built from 8 random bytes as 16
 * hex digits, and tries up to 16 names. The destructor removes the folder and everything in it.
 */
#include "scratch_folder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "os/random.h"

namespace smoke {

namespace fs = std::filesystem;

scratch_folder::scratch_folder() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) {
    return;
  }
  // A name that another process took first is passed over for a new one.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::uint8_t bytes[8];
    if (!os::random_bytes(bytes, sizeof bytes)) {
      return;
    }
    std::string name = "kestrune-smoke-";
    for (const std::uint8_t b : bytes) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", b);
      name += hex;
    }
    const fs::path candidate = temporary / name;
    // A name that already exists makes create_directory return false with no error, so the loop
    // tries another name. A real error stops the attempts and leaves the path empty.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
    if (error) {
      return;
    }
  }
}

scratch_folder::~scratch_folder() {
  if (!path_.empty()) {
    std::error_code error;
    fs::remove_all(path_, error);
  }
}

}  // namespace smoke
