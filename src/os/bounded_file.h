#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

// Files the program reads whole (its settings, the learned words): read only up to a limit, so that a file
// grown by damage can neither exhaust the memory of the 32-bit program nor stall its start.
namespace os {

struct bounded_file {
  enum class outcome {
    missing,     // nothing at the path
    not_a_file,  // a folder, a named pipe (whose opening would block) or any other non-regular entry
    unreadable,  // a regular file that could not be opened (its rights, a program holding it without
                 // sharing) or read: what it holds is unknown, and it may well be intact
    too_large,   // a regular file of more than the limit
    read,        // bytes holds the whole file
  };
  outcome result = outcome::missing;
  std::string bytes;
};

bounded_file read_bounded_file(const std::filesystem::path& file, std::size_t limit);

// Moves a damaged file aside to the first name nothing stands at of "<name>.damaged", "<name>.damaged.1" up
// to "<name>.damaged.99", so that what it held is kept, beside what earlier starts set aside, while a fresh
// file takes its place. A set-aside never replaces another. False when the file could not be moved (every
// name taken, or the rename refused): it then stays where it is.
bool set_aside_damaged(const std::filesystem::path& file);

// The platform's part.
// A stream of the file's bytes; one that is not open when the file cannot be opened.
std::ifstream open_for_reading(const std::filesystem::path& file);
// Renames the file `from` to `to` when nothing stands at `to`, and never replaces what does. False when the
// file was not renamed.
bool rename_to_free_name(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace os
