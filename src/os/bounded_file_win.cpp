/*
 * Windows platform part: MoveFileExW is called without the replace flag, so it fails when
 * something already stands at the target.
 */
#include <windows.h>

#include "os/bounded_file.h"

namespace os {

std::ifstream open_for_reading(const std::filesystem::path& file) {
  return std::ifstream(file, std::ios::binary);
}

bool rename_to_free_name(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace os
