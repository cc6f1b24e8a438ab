#pragma once

#include <cstdint>

#include "os/handles.h"

// The calling thread's message loop, posted messages, thread timers, sleeping and the steady clock.
namespace os {

// Runs GetMessageW / DispatchMessageW until wm_quit and gives its exit code. On the simulated desktop the
// loop moves the virtual clock on to the next timer or scheduled event while the queue is empty, and gives -1
// when nothing can ever arrive.
int run_message_loop();
// Dispatches every message that is waiting (and, on the simulated desktop, every timer already due) without
// waiting; false when wm_quit was taken from the queue.
bool pump_messages();

bool post_message(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
void post_quit_message(int exit_code);

// A timer procedure (TIMERPROC): window, message (wm_timer), timer id, system time in milliseconds.
using timer_proc = void (*)(hwnd window, std::uint32_t message, std::uintptr_t id, std::uint32_t time);

// SetTimer. With a null window and id 0 it makes a thread timer of the calling thread and gives its new id;
// with a window it (re)starts that window's timer id. A null proc delivers wm_timer to the window's handler
// instead. Timers repeat until killed. 0 on failure.
std::uintptr_t set_timer(hwnd window, std::uintptr_t id, std::uint32_t milliseconds, timer_proc proc);
bool kill_timer(hwnd window, std::uintptr_t id);

// Blocks the calling thread (Sleep). On the simulated desktop the program's main thread moves the virtual
// clock forward; any other thread waits until the clock has been moved past the end of its sleep.
void sleep_ms(std::uint32_t milliseconds);

// The steady clock in nanoseconds (QueryPerformanceCounter on Windows, the virtual clock on the simulated
// desktop).
std::uint64_t steady_clock_ns();

}  // namespace os
