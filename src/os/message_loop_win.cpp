#include "os/message_loop.h"

#include <map>
#include <mutex>
#include <utility>

#include "os/win_conversions_win.h"

namespace os {
namespace {

// Timer procedures of the layer have no calling convention of their own: the system calls one forwarding
// procedure, which finds the layer's procedure by window and timer id.
std::mutex timer_mutex;
std::map<std::pair<HWND, UINT_PTR>, timer_proc> timer_procs;

void CALLBACK forward_timer(HWND window, UINT message, UINT_PTR id, DWORD time) {
  timer_proc proc = nullptr;
  {
    std::lock_guard<std::mutex> lock(timer_mutex);
    auto found = timer_procs.find({window, id});
    if (found != timer_procs.end()) {
      proc = found->second;
    }
  }
  if (proc) {
    proc(win::from_native<hwnd>(window), message, id, time);
  }
}

void dispatch(const MSG& message) {
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int run_message_loop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      return static_cast<int>(message.wParam);
    }
    // A failed call (-1) has taken no message: it is passed over, and only wm_quit ends the loop.
    if (got != -1) {
      dispatch(message);
    }
  }
}

bool pump_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      return false;
    }
    dispatch(message);
  }
  return true;
}

bool post_message(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  return PostMessageW(win::native(window), message, wparam, lparam) != FALSE;
}

void post_quit_message(int exit_code) {
  PostQuitMessage(exit_code);
}

std::uintptr_t set_timer(hwnd window, std::uintptr_t id, std::uint32_t milliseconds, timer_proc proc) {
  HWND native = win::native(window);
  // The lock is held across the call so that the timer cannot fire before its procedure is recorded.
  std::lock_guard<std::mutex> lock(timer_mutex);
  const UINT_PTR made = SetTimer(native, id, milliseconds, proc ? forward_timer : nullptr);
  if (made == 0) {
    return 0;
  }
  // A window timer is named by the id given; a thread timer by the id the system chose.
  const UINT_PTR key_id = native ? id : made;
  if (proc) {
    timer_procs[{native, key_id}] = proc;
  } else {
    timer_procs.erase({native, key_id});
  }
  return made;
}

bool kill_timer(hwnd window, std::uintptr_t id) {
  HWND native = win::native(window);
  const bool killed = KillTimer(native, id) != FALSE;
  std::lock_guard<std::mutex> lock(timer_mutex);
  timer_procs.erase({native, id});
  return killed;
}

void sleep_ms(std::uint32_t milliseconds) {
  Sleep(milliseconds);
}

std::uint64_t steady_clock_ns() {
  static const std::uint64_t frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return static_cast<std::uint64_t>(value.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
  // Whole seconds and the remainder apart, so that the product cannot overflow.
  return ticks / frequency * 1000000000u + ticks % frequency * 1000000000u / frequency;
}

}  // namespace os
