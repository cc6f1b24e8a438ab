/*
 * Reports whether the named mutex already existed, creating it owned and releasing it at once.
 */
#include "app/single_instance.h"

#include "os/named_mutex.h"

bool claim_named_mutex(const std::u16string& name, os::hmutex& handle) {
  const auto created = os::create_named_mutex(name, true);
  handle = created.handle;
  if (handle) {
    os::release_mutex(handle);
  }
  return !created.already_existed;
}
