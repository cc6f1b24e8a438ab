#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "os/replace_file.h"
#include "os/sim/state.h"

namespace os {

namespace {

using sim::file_operation;

void record(file_operation::kind what,
            const std::filesystem::path& path,
            const std::filesystem::path& to = {}) {
  sim::desktop().internals().record_file_operation(what, path, to);
}

}  // namespace

bool write_new_file(const std::filesystem::path& file, std::string_view bytes) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0)
    return false;
  bool written = true;
  while (written && !bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count > 0)
      bytes.remove_prefix(static_cast<std::size_t>(count));
    else
      written = count < 0 && errno == EINTR;
  }
  written = written && ::fsync(descriptor) == 0;
  if (written)
    record(file_operation::kind::flushed, file);
  written = ::close(descriptor) == 0 && written;
  if (!written)
    ::unlink(file.c_str());
  return written;
}

// The rename reaches the disk with the folder's entries, flushed after it. A folder that cannot be flushed
// (a file system that does not flush folders) leaves the rename done all the same.
bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return false;
  record(file_operation::kind::renamed, from, to);
  const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    if (::fsync(descriptor) == 0)
      record(file_operation::kind::flushed, folder);
    ::close(descriptor);
  }
  return true;
}

}  // namespace os
