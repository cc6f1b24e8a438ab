#pragma once

#include <cstdint>
#include <memory>

class QuorzelApp;

// When the process ends abnormally, the low-level hooks are removed and the Windows settings the application
// object changed are put back. The handlers may run on any thread, several for one fault; each step is safe
// to repeat.

// Keeps the application object for the handlers and installs the recovery callback, the unhandled-exception
// filter and the handlers of the fatal C runtime signals. The object is kept until release_crash_handlers,
// the next installation or the end of the process, whichever comes first.
void install_crash_handlers(std::shared_ptr<QuorzelApp> app);
// Gives up the application object at shutdown: from then on the handlers only remove the hooks, and the
// object goes once no handler on another thread is restoring through it.
void release_crash_handlers();

void crash_cleanup();

void on_application_recovery();
std::int32_t on_unhandled_exception();
void on_fatal_signal(int signal);
