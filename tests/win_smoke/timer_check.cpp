/*
 * Sets a 20 ms thread timer and pumps messages until its callback has run three times, or 3 s
 * pass. It then kills the timer and pumps 100 ms more to see that it no longer fires.
 */
#include "checks.h"
#include "os/message_loop.h"
#include "pump.h"

namespace smoke {
namespace {

int fired = 0;

void count(os::hwnd, std::uint32_t, std::uintptr_t, std::uint32_t) {
  ++fired;
}

}  // namespace

std::string thread_timers_fire() {
  const std::uintptr_t id = os::set_timer(os::hwnd(), 0, 20, count);
  if (id == 0) {
    return "the thread timer could not be made";
  }
  const bool repeated = pump_until([] { return fired >= 3; }, 3000);
  // The timer is killed before the count is judged, so a failed check leaves no timer running.
  if (!os::kill_timer(os::hwnd(), id)) {
    return "the timer could not be killed";
  }
  if (!repeated) {
    return "the timer did not fire three times";
  }
  const int after_kill = fired;
  pump_until([] { return false; }, 100);
  return fired == after_kill ? std::string() : "the timer fired after it was killed";
}

}  // namespace smoke
