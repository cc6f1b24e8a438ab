#include "os/wait_event.h"

#include "os/win_conversions_win.h"

namespace os {

wait_event::wait_event()
    : native_(reinterpret_cast<std::uintptr_t>(CreateEventW(nullptr, FALSE, FALSE, nullptr))) {}

wait_event::~wait_event() {
  if (native_) {
    CloseHandle(reinterpret_cast<HANDLE>(native_));
  }
}

void wait_event::signal() {
  SetEvent(reinterpret_cast<HANDLE>(native_));
}

bool wait_event::wait(std::uint32_t timeout_ms) {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(native_), timeout_ms) == WAIT_OBJECT_0;
}

}  // namespace os
