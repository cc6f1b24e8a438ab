/*
 * Simulated platform part: reading refuses files that the simulated desktop denies, and a rename
 * fails rather than replace anything at the target.
 */
#include <fcntl.h>

#include <cstdio>

#include "os/bounded_file.h"
#include "os/sim/state.h"

namespace os {

std::ifstream open_for_reading(const std::filesystem::path& file) {
  if (sim::desktop().internals().file_access_denied(file))
    return std::ifstream();
  return std::ifstream(file, std::ios::binary);
}

bool rename_to_free_name(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace os
