#include "os/crash_hooks.h"

#include <atomic>
#include <csignal>

#include "os/win_conversions_win.h"

namespace os {
namespace {

std::atomic<recovery_callback> recovery{nullptr};
std::atomic<exception_filter> filter{nullptr};

// The system's recovery callback: runs the program's and then tells the system that recovery is over.
DWORD WINAPI on_recovery(PVOID) {
  if (recovery_callback callback = recovery.load()) {
    callback();
  }
  ApplicationRecoveryFinished(TRUE);
  return 0;
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS*) {
  exception_filter callback = filter.load();
  return callback ? callback() : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool register_recovery_callback(recovery_callback callback, std::uint32_t ping_interval_ms) {
  recovery.store(callback);
  return SUCCEEDED(RegisterApplicationRecoveryCallback(on_recovery, nullptr, ping_interval_ms, 0));
}

void set_unhandled_exception_filter(exception_filter callback) {
  filter.store(callback);
  SetUnhandledExceptionFilter(on_unhandled_exception);
}

// The Windows C runtime resets the handler to the default before calling it, so its own handling follows.
void set_signal_handler(int signal, signal_handler handler) {
  std::signal(signal, handler);
}

}  // namespace os
