#include "os/crash_hooks.h"

#include <signal.h>

#include <array>
#include <atomic>

#include "os/sim/state.h"

namespace os {
namespace {

std::array<std::atomic<signal_handler>, NSIG> signal_handlers{};

// Runs the program's handler, then lets the signal's default action happen once the handler returns: the
// disposition is already reset, and the signal raised again stays blocked until then.
void on_signal(int signal) {
  if (const signal_handler handler = signal_handlers[signal].load()) {
    handler(signal);
  }
  raise(signal);
}

}  // namespace

bool register_recovery_callback(recovery_callback callback, std::uint32_t) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.recovery = callback;
  return callback != nullptr;
}

void set_unhandled_exception_filter(exception_filter filter) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.filter = filter;
}

void set_signal_handler(int signal, signal_handler handler) {
  if (signal <= 0 || signal >= NSIG) {
    return;
  }
  signal_handlers[signal].store(handler);
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace os
