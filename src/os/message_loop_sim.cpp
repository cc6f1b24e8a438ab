#include "os/message_loop.h"

#include <algorithm>

#include "os/messages.h"
#include "os/sim/state.h"

namespace os {
namespace {

constexpr std::uint32_t minimum_timer_ms = 10;

}  // namespace

int run_message_loop() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  thread_id self = s.current_thread(lk);
  for (;;) {
    if (!s.pump(lk, self)) {
      return s.thread(self)->quit_code.value_or(0);
    }
    std::optional<std::uint64_t> next = s.on_main_thread() ? s.next_due(self) : std::nullopt;
    if (!next) {
      return -1;
    }
    s.now_ms = std::max(s.now_ms, *next);
    s.cv.notify_all();
    s.run_scheduled_until(lk, s.now_ms, {});
  }
}

bool pump_messages() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.pump(lk, s.current_thread(lk));
}

bool post_message(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.post(window, s.current_thread(lk), message, wparam, lparam);
}

void post_quit_message(int exit_code) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.post(hwnd{}, s.current_thread(lk), wm_quit, static_cast<std::uintptr_t>(exit_code), 0);
}

std::uintptr_t set_timer(hwnd window, std::uintptr_t id, std::uint32_t milliseconds, timer_proc proc) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (s.refused_timers > 0) {
    --s.refused_timers;
    return 0;
  }
  sim::sim_timer timer;
  timer.window = window;
  timer.proc = proc;
  timer.period_ms = std::max(milliseconds, minimum_timer_ms);
  timer.due_ms = s.now_ms + timer.period_ms;
  if (window) {
    sim::sim_window* w = s.window(window);
    if (!w) {
      return 0;
    }
    timer.thread = w->thread;
    timer.id = id;
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                  [&](const sim::sim_timer& t) { return t.window == window && t.id == id; }),
                   s.timers.end());
  } else {
    timer.thread = s.current_thread(lk);
    timer.id = s.new_id();
  }
  s.timers.push_back(timer);
  return window && id == 0 ? 1 : timer.id;
}

bool kill_timer(hwnd window, std::uintptr_t id) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = std::find_if(s.timers.begin(), s.timers.end(),
                         [&](const sim::sim_timer& t) { return t.window == window && t.id == id; });
  if (it == s.timers.end()) {
    return false;
  }
  s.timers.erase(it);
  return true;
}

void sleep_ms(std::uint32_t milliseconds) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (s.on_main_thread()) {
    s.advance_to(lk, s.now_ms + milliseconds, false);
  }
}

std::uint64_t steady_clock_ns() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.now_ms * 1000000u;
}

}  // namespace os
