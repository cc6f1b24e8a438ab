/*
 * Creates a named mutex twice: the second creation must still return a handle and must report the
 * name as existing. Both handles are then closed, and the mutex is created once more to check that
 * the name went away with its last handle.
 */
#include "checks.h"
#include "os/named_mutex.h"

namespace smoke {

std::string second_named_mutex_exists() {
  const std::u16string name = u"Kestrune/smoke-test-mutex";
  const os::mutex_creation first = os::create_named_mutex(name, false);
  if (!first.handle || first.already_existed) {
    return "the first mutex was not made new";
  }
  const os::mutex_creation second = os::create_named_mutex(name, true);
  std::string failure;
  if (!second.handle) {
    failure = "the second mutex gave no handle";
  } else if (!second.already_existed) {
    failure = "the second mutex did not report that the name exists";
  }
  if (second.handle) {
    os::close_mutex(second.handle);
  }
  os::close_mutex(first.handle);
  if (failure.empty()) {
    const os::mutex_creation again = os::create_named_mutex(name, false);
    if (again.already_existed) {
      failure = "the name still existed after every handle was closed";
    }
    os::close_mutex(again.handle);
  }
  return failure;
}

}  // namespace smoke
