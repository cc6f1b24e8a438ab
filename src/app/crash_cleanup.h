#pragma once

#include <cstdint>
#include <memory>

class QuorzelApp;

// When the process ends abnormally, the low-level hooks are removed and the Windows settings the application
// object changed are put back. The handlers may run on any thread, several for one fault; each step is safe
// to repeat.

// Keeps the application object for the handlers until the process ends and installs the recovery callback,
// the unhandled-exception filter and the handlers of the fatal C runtime signals.
void install_crash_handlers(std::shared_ptr<QuorzelApp> app);

void crash_cleanup();

void on_application_recovery();
std::int32_t on_unhandled_exception();
void on_fatal_signal(int signal);
