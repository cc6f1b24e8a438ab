#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "os/replace_file.h"

namespace os {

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
  written = ::close(descriptor) == 0 && written;
  if (!written)
    ::unlink(file.c_str());
  return written;
}

}  // namespace os
