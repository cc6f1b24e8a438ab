/*
 * Checks the image path reported for this process: it must end in \smoke.exe and equal the
 * executable's own path, process 0 must give none, and a 64-bit build must not report WOW64. An
 * empty string means success.
 */
#include "checks.h"
#include "os/processes.h"

namespace smoke {

std::string own_process_image_path() {
  const std::u16string path = os::process_image_path(os::current_process_id());
  const std::u16string name = u"\\smoke.exe";
  // The size test comes first, so that path.size() - name.size() cannot wrap around.
  if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) {
    return "the image path of the own process does not name smoke.exe";
  }
  if (path != os::executable_path(1024)) {
    return "the image path differs from the executable's own path";
  }
  if (!os::process_image_path(0).empty()) {
    return "process 0 gave an image path";
  }
  if (sizeof(void*) == 8 && os::get_os_info().is_wow64 != 0) {
    return "a 64-bit process reported WOW64";
  }
  return {};
}

}  // namespace smoke
