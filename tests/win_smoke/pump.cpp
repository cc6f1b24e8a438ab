/*
 * Polls `done` against a deadline on the steady clock, dispatching messages and sleeping 5 ms
 * between polls.
 */
#include "pump.h"

#include "os/message_loop.h"

namespace smoke {

bool pump_until(const std::function<bool()>& done, std::uint32_t timeout_ms) {
  const std::uint64_t end = os::steady_clock_ns() + std::uint64_t{timeout_ms} * 1000000u;
  while (!done()) {
    if (os::steady_clock_ns() >= end) {
      // One more poll after the deadline.
      return done();
    }
    os::pump_messages();
    os::sleep_ms(5);
  }
  return true;
}

}  // namespace smoke
