#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "os/handles.h"

// One-shot deferred calls on the calling thread's timers: the callable runs once, from the thread's message
// loop, after the delay.
namespace sysutil {

// Schedules f; when the system refuses the timer, f is dropped and never runs.
void call_later(std::chrono::milliseconds delay, std::function<void()> f);

// The timer procedure that runs a due deferred call; an id without a waiting call does nothing.
void call_later_timer_proc(os::hwnd window, std::uint32_t message, std::uintptr_t id, std::uint32_t time);

}  // namespace sysutil
