/*
 * Makes a folder with a unique name under the temporary root when constructed, and deletes it with
 * all its contents when destroyed. Its path is set once, when mkdtemp succeeds.
 */
#include "os/sim/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace os::sim {
namespace {

std::filesystem::path temp_root() {
  // An unset or empty TMPDIR falls back to /tmp.
  const char* from_environment = std::getenv("TMPDIR");
  return from_environment && *from_environment ? std::filesystem::path(from_environment)
                                               : std::filesystem::path("/tmp");
}

}  // namespace

temp_folder::temp_folder(const std::string& prefix) {
  const std::string pattern = (temp_root() / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the trailing six X characters in place, so it needs a writable copy that ends
  // in NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data()))
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
  path_ = name.data();
}

temp_folder::~temp_folder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace os::sim
