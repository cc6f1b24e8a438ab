#pragma once

#include <filesystem>
#include <string_view>

// Files the program rewrites whole (its settings, the learned words).
namespace os {

// Makes a new file at `file` holding `bytes`, whose data reaches the disk before the file is closed. Fails
// when anything stands at the path already: what is there is never opened or followed, so neither a named
// pipe (whose opening waits for a reader) nor a link to another file can hold up or redirect the write. A
// file made but not written and flushed in full is removed. False on failure.
bool write_new_file(const std::filesystem::path& file, std::string_view bytes);

// Renames the file `from` over `to`, replacing a file there, and has the rename itself reach the disk. False
// when the rename failed: both names then stay as they were.
bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to);

// Replaces `file` whole with `bytes`: they go to "<name>.tmp" beside it, and only once they have reached the
// disk is it renamed over the file, so that a power loss at any moment leaves the old file or the new one,
// never an empty or partial one. What stands at the temporary name (left by an earlier run, or put there) is
// removed first unless it is a folder; a folder there is left alone and the bytes go to
// "<name>.<random>.tmp" instead, so nothing at a temporary name can block the save. Any failure leaves the
// earlier file as it was, removes the temporary file and gives false.
bool replace_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace os
