#pragma once

#include <cstdint>

// Handlers the system calls when the process is about to end abnormally.
namespace os {

// RegisterApplicationRecoveryCallback with a null parameter; the callback's result is ignored.
using recovery_callback = void (*)();
bool register_recovery_callback(recovery_callback callback, std::uint32_t ping_interval_ms);

// SetUnhandledExceptionFilter; the filter gives the system's next step (EXCEPTION_CONTINUE_SEARCH is 0).
using exception_filter = std::int32_t (*)();
void set_unhandled_exception_filter(exception_filter filter);

// Installs a handler of a C runtime signal. The handler runs once; then the signal's default handling goes on
// (the handler is reset before it runs, as the Windows C runtime does).
using signal_handler = void (*)(int signal);
void set_signal_handler(int signal, signal_handler handler);

}  // namespace os
