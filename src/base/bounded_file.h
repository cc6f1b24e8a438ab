#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Files the program reads whole (its settings, the learned words): read only up to a limit, so that a file
// grown by damage can neither exhaust the memory of the 32-bit program nor stall its start.
namespace base {

struct bounded_file {
  enum class outcome {
    missing,     // nothing at the path
    not_a_file,  // a folder, a named pipe (whose opening would block) or any other non-regular entry
    unreadable,  // a regular file that could not be opened or read
    too_large,   // a regular file of more than the limit
    read,        // bytes holds the whole file
  };
  outcome result = outcome::missing;
  std::string bytes;
};

bounded_file read_bounded_file(const std::filesystem::path& file, std::size_t limit);

// Moves a damaged file aside to "<name>.damaged", replacing the one an earlier start set aside, so that
// what it held is kept while a fresh file takes its place. False when the file could not be moved.
bool set_aside_damaged(const std::filesystem::path& file);

}  // namespace base
