#include "app/crash_cleanup.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/quorzel_app.h"
#include "engine/hooks.h"
#include "os/input.h"
#include "os/processes.h"
#include "os/sim/world.h"
#include "os/system_parameters.h"
#include "sim_desktop.h"

namespace {

bool fault_at_exit = false;

// Runs after the objects of static storage are destroyed, the handlers' hold on the application object among
// them.
__attribute__((destructor)) void fault_after_the_objects_of_static_storage() {
  if (fault_at_exit) {
    on_fatal_signal(SIGSEGV);
  }
}

std::shared_ptr<hooks::windows_hook> install(int id, os::hook_proc proc) {
  return std::make_shared<hooks::windows_hook>(id, proc, os::own_module(), 0);
}

class CrashCleanupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TearDown();
    fresh_desktop(u"4");
    os::sim::desktop().set_sticky_keys_flags(os::skf_hotkeyactive);
    app = std::make_shared<QuorzelApp>(nullptr, nullptr, "1.0.0.0");
    app->activate();
    install_crash_handlers(app);
  }

  // The handlers keep the application object until the process ends, after the desktop is gone: it is
  // deactivated here, so that neither its release at exit nor at the next case's installation changes
  // anything.
  void TearDown() override {
    if (app) {
      app->deactivate();
    }
    hooks::keyboard_hook.reset();
    hooks::mouse_hook.reset();
  }

  void install_hooks(bool with_mouse) {
    hooks::keyboard_hook = install(os::wh_keyboard_ll, hooks::keyboard_proc);
    if (with_mouse) {
      hooks::mouse_hook = install(os::wh_mouse_ll, hooks::mouse_proc);
    }
  }

  static std::size_t hooks_left() {
    return os::sim::desktop().hook_count(os::wh_keyboard_ll) + os::sim::desktop().hook_count(os::wh_mouse_ll);
  }

  static bool settings_restored() {
    return toggle_hotkey_now() == u"4" && os::sim::desktop().sticky_keys_flags() == os::skf_hotkeyactive;
  }

  std::shared_ptr<QuorzelApp> app;
};

TEST_F(CrashCleanupTest, EveryHandlerRemovesTheHooksAndRestoresTheSettings) {
  enum class handler { recovery, exception_filter, signal_handler };
  for (const handler which : {handler::recovery, handler::exception_filter, handler::signal_handler}) {
    SetUp();
    install_hooks(true);
    ASSERT_EQ(hooks_left(), 2u);
    ASSERT_EQ(toggle_hotkey_now(), u"1");
    switch (which) {
      case handler::recovery:
        EXPECT_TRUE(os::sim::desktop().run_recovery_callback());
        break;
      case handler::exception_filter:
        EXPECT_EQ(os::sim::desktop().run_exception_filter(), 1);
        break;
      case handler::signal_handler:
        on_fatal_signal(SIGSEGV);
        break;
    }
    EXPECT_EQ(hooks_left(), 0u) << static_cast<int>(which);
    EXPECT_TRUE(settings_restored()) << static_cast<int>(which);

    const int notices = os::sim::desktop().language_toggle_notices();
    crash_cleanup();
    app->deactivate();
    EXPECT_EQ(os::sim::desktop().language_toggle_notices(), notices) << "restored once";
  }
}

TEST_F(CrashCleanupTest, WithoutAMouseHookOnlyTheKeyboardHookIsRemoved) {
  install_hooks(false);
  crash_cleanup();
  EXPECT_EQ(hooks_left(), 0u);
  EXPECT_TRUE(settings_restored());
}

TEST_F(CrashCleanupTest, AfterTheNormalShutdownNothingChanges) {
  install_hooks(true);
  hooks::keyboard_hook->unhook();
  hooks::mouse_hook->unhook();
  app->deactivate();
  os::sim::desktop().registry_set_string(os::hkey_current_user, u"Keyboard Layout\\Toggle", u"Hotkey", u"2");
  const int notices = os::sim::desktop().language_toggle_notices();
  crash_cleanup();
  EXPECT_EQ(toggle_hotkey_now(), u"2");
  EXPECT_EQ(os::sim::desktop().language_toggle_notices(), notices);
}

TEST_F(CrashCleanupTest, AHookLockHeldForeverDoesNotStopTheCleanup) {
  install_hooks(false);
  std::promise<void> locked;
  std::promise<void> release;
  std::thread holder([&] {
    std::lock_guard<std::mutex> hold(hooks::keyboard_hook->lock);
    locked.set_value();
    release.get_future().wait();
  });
  locked.get_future().wait();
  crash_cleanup();
  EXPECT_TRUE(settings_restored());
  release.set_value();
  holder.join();
}

// At shutdown the handlers give up the application object: it goes with its last other owner, and a fault
// after that still removes the hooks but reaches no object.
TEST_F(CrashCleanupTest, AfterTheReleaseTheObjectGoesAndTheHandlersOnlyUnhook) {
  install_hooks(true);
  app->deactivate();
  const std::weak_ptr<QuorzelApp> held = app;
  app.reset();
  EXPECT_FALSE(held.expired()) << "the handlers keep it";
  release_crash_handlers();
  EXPECT_TRUE(held.expired());
  on_fatal_signal(SIGSEGV);
  EXPECT_EQ(hooks_left(), 0u);
}

// A fault at the very end of a child process, once the handlers' hold on the application object has gone
// with the other objects of static storage and the object with it, reaches no freed object: the child ends
// normally (under AddressSanitizer a use after free would end it with a report and a failure status).
TEST_F(CrashCleanupTest, AFaultAfterTheApplicationObjectHasGoneReachesNoObject) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    app->deactivate();
    app.reset();
    fault_at_exit = true;
    std::exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The child process installs the handlers, changes the settings and faults. Its handler runs, then the test's
// wrapper around it reports what the child's desktop holds at that moment; the default action then ends the
// child.
TEST_F(CrashCleanupTest, AFaultInAChildProcessStillRestoresTheSettings) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    install_hooks(true);
    static struct sigaction installed;
    static int report_fd;
    report_fd = report[1];
    sigaction(SIGSEGV, nullptr, &installed);
    struct sigaction wrapper {};
    wrapper.sa_handler = [](int signal) {
      installed.sa_handler(signal);
      const char answer = settings_restored() && hooks_left() == 0 ? 'R' : 'L';
      (void)!write(report_fd, &answer, 1);
    };
    wrapper.sa_flags = SA_RESETHAND;
    sigemptyset(&wrapper.sa_mask);
    sigaction(SIGSEGV, &wrapper, nullptr);
    std::raise(SIGSEGV);
    _exit(0);
  }
  close(report[1]);
  char answer = 0;
  const auto got = read(report[0], &answer, 1);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(answer, 'R');
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

}  // namespace
