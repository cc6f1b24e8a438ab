#include "os/crash_hooks.h"

#include "os/sim/state.h"

namespace os {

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

}  // namespace os
