/*
 * Maps the named-mutex calls onto CreateMutexW, ReleaseMutex and CloseHandle.
 */
#include "os/named_mutex.h"

#include "os/win_conversions_win.h"

namespace os {

mutex_creation create_named_mutex(const std::u16string& name, bool initially_owned) {
  const std::wstring native_name = win::wide(name);
  // The last error is cleared first so that already_existed reflects only this call; it is read
  // even when no handle was made.
  SetLastError(ERROR_SUCCESS);
  HANDLE handle = CreateMutexW(nullptr, initially_owned ? TRUE : FALSE, native_name.c_str());
  mutex_creation result;
  result.already_existed = GetLastError() == ERROR_ALREADY_EXISTS;
  result.handle = win::from_native<hmutex>(handle);
  return result;
}

bool release_mutex(hmutex mutex) {
  return ReleaseMutex(win::native(mutex)) != FALSE;
}

bool close_mutex(hmutex mutex) {
  return CloseHandle(win::native(mutex)) != FALSE;
}

}  // namespace os
