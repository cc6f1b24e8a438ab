#pragma once

#include <cstdint>

// An unnamed auto-reset event that one thread waits on and others signal; created non-signalled.
namespace os {

class wait_event {
 public:
  wait_event();
  ~wait_event();
  wait_event(const wait_event&) = delete;
  wait_event& operator=(const wait_event&) = delete;

  void signal();
  // True when the event was signalled within the time (and is reset by this wait), false on time-out. On the
  // simulated desktop the time runs on the virtual clock.
  bool wait(std::uint32_t timeout_ms);

  std::uintptr_t native() const { return native_; }

 private:
  std::uintptr_t native_ = 0;
};

}  // namespace os
