#include "os/wait_event.h"

#include "os/sim/state.h"

namespace os {

wait_event::wait_event() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  native_ = s.new_id();
  s.events[native_] = false;
}

wait_event::~wait_event() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.events.erase(native_);
}

void wait_event::signal() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.events[native_] = true;
  s.cv.notify_all();
}

bool wait_event::wait(std::uint32_t timeout_ms) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto take_signal = [&] {
    bool& signalled = s.events[native_];
    bool was = signalled;
    signalled = false;
    return was;
  };
  std::uint64_t deadline = s.now_ms + timeout_ms;
  if (s.on_main_thread()) {
    s.run_scheduled_until(lk, deadline, [&] { return s.events[native_]; });
    if (!s.events[native_]) {
      s.now_ms = std::max(s.now_ms, deadline);
      s.cv.notify_all();
    }
    return take_signal();
  }
  ++s.waiting_threads;
  s.cv.wait(lk, [&] { return s.events[native_] || s.now_ms >= deadline; });
  --s.waiting_threads;
  return take_signal();
}

}  // namespace os
