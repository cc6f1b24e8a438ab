/*
 * Exercises QuorzelWindow through the simulated desktop's message loop: creation, the tray icon
 * and its layout text, the tray menu and its commands, power and session messages, and every way
 * of closing. Each test builds the window with make_window, which combines a prefs file in a
 * scratch folder, a QuorzelApp and a gui, records the toggle actions the window sends, and asserts
 * that creation succeeded. Messages are posted and then pumped, so they are handled before the
 * checks run. SetUp starts a fresh desktop with an editor app whose thread the layout tests
 * switch.
 */
#include "app/quorzel_window.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "app/json_prefs.h"
#include "engine/actions.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/window.h"
#include "scratch_folder.h"
#include "sim_desktop.h"

namespace {

struct seen_toggle {
  std::optional<bool> auto_switching;
  std::optional<bool> singleshift;
};

class QuorzelWindowTest : public ::testing::Test {
 protected:
  // The tests expect toggle_hotkey_now() to read "3" whenever the app is inactive and "1" while it
  // is active.
  void SetUp() override { editor = fresh_desktop(u"3"); }

  void make_window() {
    settings = std::make_shared<json_prefs>(folder.path() / "appconfig.json");
    app = std::make_shared<QuorzelApp>(nullptr, nullptr, "1.0.0.0");
    window = std::make_shared<QuorzelWindow>(
        settings, app, std::make_shared<kestrune::gui>(edition_info{}, "1.0.0.0", nullptr));
    // Only exact toggle_smarttype_action instances are recorded, so other actions the window sends
    // do not show up in actions.
    window->set_action_callback([this](const Action* action) {
      if (const auto* toggle = event_core::exact<toggle_smarttype_action>(action)) {
        actions.push_back({toggle->auto_switching, toggle->singleshift});
      }
    });
    // A failing ASSERT here returns only from make_window, and the calling test keeps running.
    ASSERT_TRUE(window->create());
  }

  // Posting and then pumping makes the window handle the message before the helper returns.
  void post_tray(std::uintptr_t id, std::uint32_t mouse_message) {
    os::post_message(window->window(), window->message_id(), id, mouse_message);
    os::pump_messages();
  }

  void command(std::uint32_t id) {
    os::post_message(window->window(), os::wm_command, id, 0);
    os::pump_messages();
  }

  // Pumps the program's messages; false once wm_quit was taken.
  static bool pump() { return os::pump_messages(); }

  scratch_folder folder;
  os::sim::app editor;
  std::shared_ptr<json_prefs> settings;
  std::shared_ptr<QuorzelApp> app;
  std::shared_ptr<QuorzelWindow> window;
  std::vector<seen_toggle> actions;
};

TEST_F(QuorzelWindowTest, CreationActivatesAndTheIconFollowsTheFocusedLayout) {
  auto& desktop = os::sim::desktop();
  make_window();
  EXPECT_EQ(toggle_hotkey_now(), u"1");
  // Activation through creation leaves three timers running. The closing test expects none once
  // the window is gone.
  EXPECT_EQ(desktop.timer_count(), 3u);

  ASSERT_TRUE(window->refresh_tray_icon());
  const auto icons = desktop.tray_icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons.front().id, 132u);
  EXPECT_EQ(icons.front().tip, u"Quorzel Kestrune");
  EXPECT_EQ(icons.front().callback_message, window->message_id());
  EXPECT_EQ(tray_text(), u"EN");

  desktop.set_thread_layout(editor.thread, libkeyboard::sim::russian);
  // A layout change reaches the icon text no sooner than 500 ms later: at 499 it still shows EN.
  desktop.advance(499);
  EXPECT_EQ(tray_text(), u"EN");
  desktop.advance(1);
  EXPECT_EQ(tray_text(), u"RU");
}

TEST_F(QuorzelWindowTest, IconThatCouldNotBeAddedWaitsForTheNextLayoutChange) {
  auto& desktop = os::sim::desktop();
  make_window();
  desktop.fail_tray_icons(true);
  EXPECT_FALSE(window->refresh_tray_icon());
  desktop.fail_tray_icons(false);
  // Time alone does not retry a failed add. The next layout change is what adds the icon.
  desktop.advance(1000);
  EXPECT_TRUE(desktop.tray_icons().empty());
  desktop.set_thread_layout(editor.thread, libkeyboard::sim::russian);
  desktop.advance(500);
  EXPECT_EQ(tray_text(), u"RU");
}

TEST_F(QuorzelWindowTest, ToggleCommandStoresSavesAndSendsBothSwitches) {
  auto& desktop = os::sim::desktop();
  make_window();
  ASSERT_TRUE(window->refresh_tray_icon());

  post_tray(132, os::wm_rbuttonup);
  ASSERT_EQ(desktop.tracked_menus().size(), 1u);
  const auto& items = desktop.tracked_menus().back().items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].command, 32783u);
  EXPECT_EQ(items[0].text, u"Автопереключение раскладки");
  EXPECT_TRUE(items[0].checked);
  EXPECT_EQ(items[1].command, 32779u);
  EXPECT_EQ(items[1].text, u"Выйти из программы");

  // The command flips auto-switching off, saves that to appconfig.json and sends exactly one
  // toggle action, with singleshift true.
  command(32783);
  EXPECT_FALSE(settings->auto_enabled());
  EXPECT_NE(read_text(folder.path() / "appconfig.json").find("\"enabled\": \"false\""), std::string::npos);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].auto_switching, false);
  EXPECT_EQ(actions[0].singleshift, true);

  post_tray(132, os::wm_rbuttonup);
  // The menu built next shows the stored, unchecked state.
  EXPECT_FALSE(desktop.tracked_menus().back().items[0].checked);
}

TEST_F(QuorzelWindowTest, AFaultBehindACommandLeavesTheWindowRunning) {
  make_window();
  // The setting is stored even though the action callback throws, and both the window and its loop
  // must survive the exception.
  window->set_action_callback([](const Action*) { throw std::runtime_error("engine fault"); });
  command(32783);
  EXPECT_FALSE(settings->auto_enabled());
  EXPECT_TRUE(os::is_window(window->window()));
  EXPECT_TRUE(pump());
}

TEST_F(QuorzelWindowTest, TrayMessagesOfAnotherIconAndOtherMouseMessagesDoNothing) {
  make_window();
  ASSERT_TRUE(window->refresh_tray_icon());
  // A message for id 7, or a mouse move on 132, must open neither a menu nor an HTML window.
  post_tray(7, os::wm_rbuttonup);
  post_tray(132, os::wm_mousemove);
  post_tray(7, os::wm_lbuttonup);
  EXPECT_TRUE(os::sim::desktop().tracked_menus().empty());
  EXPECT_TRUE(os::sim::desktop().html_windows().empty());
}

TEST_F(QuorzelWindowTest, PowerMessagesAreAnsweredTrue) {
  make_window();
  // Both power events, the known resume one and 0x4, must be answered with 1.
  EXPECT_EQ(os::send_message(window->window(), os::wm_powerbroadcast, os::pbt_apmresumeautomatic, 0), 1);
  EXPECT_EQ(os::send_message(window->window(), os::wm_powerbroadcast, 0x4, 0), 1);
}

TEST_F(QuorzelWindowTest, EndOfSessionRestoresOnlyWhenTheSessionEnds) {
  make_window();
  // wparam 0 means the session is not ending, so the settings stay applied. 1 restores them.
  os::send_message(window->window(), os::wm_endsession, 0, 0);
  EXPECT_EQ(toggle_hotkey_now(), u"1");
  os::send_message(window->window(), os::wm_endsession, 1, 0);
  EXPECT_EQ(toggle_hotkey_now(), u"3");
}

TEST_F(QuorzelWindowTest, EveryWayOfClosingEndsTheLoopAndDeactivates) {
  enum class way { exit_command, close_message, destroy };
  for (const way how : {way::exit_command, way::close_message, way::destroy}) {
    // SetUp runs again so each way starts on a fresh desktop and window. The previous window
    // object is released when make_window replaces it.
    SetUp();
    make_window();
    const auto hwnd = window->window();
    switch (how) {
      case way::exit_command:
        os::post_message(hwnd, os::wm_command, 32779, 0);
        break;
      case way::close_message:
        os::post_message(hwnd, os::wm_close, 0, 0);
        break;
      case way::destroy:
        os::destroy_window(hwnd);
        break;
    }
    // pump returning false shows that wm_quit was posted. The checks after it show the window
    // gone, the toggle restored and every timer killed.
    EXPECT_FALSE(pump()) << static_cast<int>(how);
    EXPECT_FALSE(os::is_window(hwnd)) << static_cast<int>(how);
    EXPECT_EQ(toggle_hotkey_now(), u"3") << static_cast<int>(how);
    EXPECT_EQ(os::sim::desktop().timer_count(), 0u) << static_cast<int>(how);
  }
}

TEST_F(QuorzelWindowTest, RemovedOnceAddedAndGoneWithTheObject) {
  make_window();
  // remove() reports false while no icon has been added.
  EXPECT_FALSE(window->remove());
  ASSERT_TRUE(window->refresh_tray_icon());
  // Releasing the window removes the icon and restores the toggle, even though the fixture still
  // holds the app.
  window.reset();
  EXPECT_TRUE(os::sim::desktop().tray_icons().empty());
  EXPECT_EQ(toggle_hotkey_now(), u"3");
}

}  // namespace
