#pragma once

#include <string>

#include "os/handles.h"

// Named kernel mutexes, seen by every process of the session.
namespace os {

struct mutex_creation {
  hmutex handle;                 // null when no handle could be made
  bool already_existed = false;  // the name existed before this call (ERROR_ALREADY_EXISTS)
};

// CreateMutexW with no security attributes.
mutex_creation create_named_mutex(const std::u16string& name, bool initially_owned);
bool release_mutex(hmutex mutex);
bool close_mutex(hmutex mutex);

}  // namespace os
