/*
 * Tests that get_foreground_layout reports the layout of the thread that owns the focus window.
 * When there is no focus window it uses the thread of the active window, then the editor's own
 * layout, then the calling thread's layout when no window exists at all. Each test runs on a fresh
 * simulated desktop with three layouts installed.
 */
#include "keyboard/foreground_layout.h"
#include "sim_fixture.h"

using namespace keyboard_test;
namespace ks = libkeyboard::sim;

namespace {

class foreground_layout : public desktop_test {
 protected:
  void SetUp() override {
    desktop_test::SetUp();
    install({ks::us_english, ks::russian, ks::german});
  }
};

TEST_F(foreground_layout, is_the_layout_of_the_focus_windows_thread) {
  const os::sim::app editor = desktop().create_app(u"C:\\Programs\\editor.exe", u"Editor");
  desktop().set_thread_layout(editor.thread, ks::russian);
  EXPECT_EQ(get_foreground_layout(), ks::russian);
}

// The editor's thread info names only an active window, the helper's, so the helper thread's
// Russian is expected. Once that info is cleared, the editor's own German comes back.
TEST_F(foreground_layout, falls_back_to_the_active_then_the_foreground_window) {
  const os::sim::app editor = desktop().create_app(u"C:\\Programs\\editor.exe", u"Editor");
  const os::thread_id helper = desktop().create_thread(desktop().create_process(u"C:\\helper.exe"));
  const os::hwnd helper_window = desktop().create_window(helper, {});
  desktop().set_thread_layout(editor.thread, ks::german);
  desktop().set_thread_layout(helper, ks::russian);
  os::gui_thread_info info;
  info.active = helper_window;
  desktop().set_gui_thread_info(editor.thread, info);
  EXPECT_EQ(get_foreground_layout(), ks::russian);
  desktop().set_gui_thread_info(editor.thread, os::gui_thread_info{});
  EXPECT_EQ(get_foreground_layout(), ks::german);
}

TEST_F(foreground_layout, is_never_null) {
  // No app is created in this test, so the program thread's layout is the only one left to report.
  desktop().set_thread_layout(desktop().program_thread(), ks::german);
  EXPECT_EQ(get_foreground_layout(), ks::german);  // no window at all: the calling thread's layout
}

}  // namespace
