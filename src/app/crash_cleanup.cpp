#include "app/crash_cleanup.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>

#include "app/quorzel_app.h"
#include "engine/hooks.h"
#include "os/crash_hooks.h"
#include "os/input.h"

namespace {

void release_application();

// Keeps the application object alive for the handlers, and gives it up when the process ends, before the
// object goes; the handlers read it through the atomic pointer only.
struct kept_application {
  std::shared_ptr<QuorzelApp> app;
  ~kept_application() { release_application(); }
};

kept_application crash_cleanup_app;
std::atomic<QuorzelApp*> crash_cleanup_target{nullptr};
// Handlers between reading the target and leaving the object.
std::atomic<int> handlers_restoring{0};

constexpr std::uint32_t recovery_ping_interval_ms = 5000;
constexpr std::int32_t exception_execute_handler = 1;
// How often the cleanup tries for a hook's lock before it leaves that hook to the system, which removes the
// hooks of an ended process itself. The faulting thread may hold the lock and never give it back.
constexpr int hook_lock_attempts = 1000;
// How often the release of the application object looks for the handlers that still restore through it
// before it leaves the object alive to the end of the process: a handler's thread may be stuck, or ended by
// the system at exit.
constexpr int release_attempts = 1000;

void unhook_without_waiting_forever(const std::shared_ptr<hooks::windows_hook>& hook) {
  for (int attempt = 0; attempt < hook_lock_attempts; ++attempt) {
    std::unique_lock<std::mutex> lock(hook->lock, std::try_to_lock);
    if (lock.owns_lock()) {
      if (hook->handle) {
        os::unhook_windows_hook(hook->handle);
        hook->handle = os::hhook{};
      }
      return;
    }
    std::this_thread::yield();
  }
}

// The handlers reach the object no more, and it is freed once none of them restores through it.
void release_application() {
  crash_cleanup_target.store(nullptr);
  for (int attempt = 0; attempt < release_attempts && handlers_restoring.load() != 0; ++attempt) {
    std::this_thread::yield();
  }
  if (handlers_restoring.load() == 0) {
    crash_cleanup_app.app.reset();
  } else {
    static_cast<void>(new std::shared_ptr<QuorzelApp>(std::move(crash_cleanup_app.app)));
  }
}

}  // namespace

void install_crash_handlers(std::shared_ptr<QuorzelApp> app) {
  release_application();
  crash_cleanup_app.app = std::move(app);
  crash_cleanup_target.store(crash_cleanup_app.app.get());
  os::register_recovery_callback(on_application_recovery, recovery_ping_interval_ms);
  os::set_unhandled_exception_filter(on_unhandled_exception);
  for (const int signal : {SIGABRT, SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM}) {
    os::set_signal_handler(signal, on_fatal_signal);
  }
#ifdef SIGBREAK
  os::set_signal_handler(SIGBREAK, on_fatal_signal);
#endif
}

void crash_cleanup() {
  if (const auto hook = hooks::keyboard_hook) {
    unhook_without_waiting_forever(hook);
  }
  if (const auto hook = hooks::mouse_hook) {
    unhook_without_waiting_forever(hook);
  }
  handlers_restoring.fetch_add(1);
  if (auto* const app = crash_cleanup_target.load()) {
    app->crash_restore();
  }
  handlers_restoring.fetch_sub(1);
}

void release_crash_handlers() {
  release_application();
}

void on_application_recovery() {
  crash_cleanup();
}

std::int32_t on_unhandled_exception() {
  crash_cleanup();
  return exception_execute_handler;
}

void on_fatal_signal(int) {
  crash_cleanup();
}
