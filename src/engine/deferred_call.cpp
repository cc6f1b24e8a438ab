#include "engine/deferred_call.h"

#include <map>
#include <mutex>

#include "os/message_loop.h"

namespace sysutil {
namespace {

// Recursive, so that a deferred call may schedule another one while it runs.
std::recursive_mutex& calls_lock() {
  static std::recursive_mutex lock;
  return lock;
}

std::map<std::uintptr_t, std::function<void()>>& waiting_calls() {
  static std::map<std::uintptr_t, std::function<void()>> calls;
  return calls;
}

}  // namespace

void call_later(std::chrono::milliseconds delay, std::function<void()> f) {
  std::lock_guard<std::recursive_mutex> guard(calls_lock());
  std::uintptr_t id =
      os::set_timer(os::hwnd{}, 0, static_cast<std::uint32_t>(delay.count()), call_later_timer_proc);
  if (id != 0) {
    waiting_calls()[id] = std::move(f);
  }
}

void call_later_timer_proc(os::hwnd, std::uint32_t, std::uintptr_t id, std::uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(calls_lock());
  os::kill_timer(os::hwnd{}, id);
  auto it = waiting_calls().find(id);
  if (it == waiting_calls().end()) {
    return;
  }
  std::function<void()> call = std::move(it->second);
  waiting_calls().erase(it);
  if (!call) {
    return;
  }
  // An error of the call must not cross the system's timer dispatch; the call simply ends there.
  try {
    call();
  } catch (...) {
  }
}

}  // namespace sysutil
