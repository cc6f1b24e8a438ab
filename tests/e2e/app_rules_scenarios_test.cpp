#include <functional>

#include "app/routes.h"
#include "engine/hooks.h"
#include "os/keys.h"
#include "os/window.h"
#include "program.h"

namespace {

using e2e::ks::russian;
using e2e::ks::us_english;

class ApplicationRules : public e2e::program {};

TEST_F(ApplicationRules, TerminalsAndRemoteDesktopsConvertOnlyByHand) {
  struct excluded_app {
    std::u16string path;
    std::u16string title;
  };
  const excluded_app apps[] = {
      {u"C:\\Windows\\System32\\cmd.exe", u"Command Prompt"},
      {u"C:\\Windows\\System32\\mstsc.exe", u"server - Remote Desktop Connection"},
  };
  for (const auto& a : apps) {
    SetUp();
    run({true, false}, [&] {
      const auto app = desktop.create_app(a.path, a.title);
      desktop.type("ghbdtn vbh");
      EXPECT_EQ(desktop.text(app.window), u"ghbdtn vbh") << "no automatic correction";
      double_tap(os::vk_lshift);
      EXPECT_EQ(desktop.text(app.window), u"ghbdtn мир") << "double Shift converts";
      EXPECT_EQ(desktop.thread_layout(app.thread), russian);
    });
    TearDown();
  }
}

TEST_F(ApplicationRules, AWindowTitleThatChangesWhileTypingDecidesAnew) {
  run({true, false}, [&] {
    desktop.type("ghbdtn ");
    ASSERT_EQ(text(), u"привет ");
    desktop.set_window_title(editor.window, u"server - Remote Desktop Connection");
    desktop.type("hello ");
    EXPECT_EQ(text(), u"привет руддщ ") << "no automatic correction under that title";
    desktop.set_window_title(editor.window, u"Untitled - Notepad");
    desktop.type("world ");
    EXPECT_EQ(text(), u"привет руддщ world ") << "corrected again under the old title";
    EXPECT_EQ(layout(), us_english);
  });
}

TEST_F(ApplicationRules, WordsTypedWhileTheProgramIsTurnedAwayAreNeverRetypedLater) {
  struct turn_away {
    const char* name;
    std::function<void()> away;
    std::function<void()> back;
  };
  const auto switch_automatic = [](bool on) {
    dispatch_event(hooks::event_sink, toggle_smarttype_action(on, std::nullopt));
  };
  const turn_away ways[] = {
      {"an excluded title", [&] { desktop.set_window_title(editor.window, u"Secure Shell"); },
       [&] { desktop.set_window_title(editor.window, u"Untitled - Notepad"); }},
      {"automatic switching off", [&] { switch_automatic(false); }, [&] { switch_automatic(true); }},
  };
  for (const auto& way : ways) {
    for (const auto first : {e2e::installed_first::us, e2e::installed_first::russian}) {
      SetUp();
      install_us_and_russian(first);
      run({true, false}, [&] {
        way.away();
        desktop.type("ls -la vbh ");
        ASSERT_EQ(text(), u"ls -la vbh ") << way.name;
        way.back();
        desktop.type("ntcn ");
        EXPECT_EQ(text(), u"ls -la vbh тест ") << way.name << ", " << ::testing::PrintToString(first);
        EXPECT_EQ(layout(), russian) << way.name;
      });
      TearDown();
    }
  }
}

TEST_F(ApplicationRules, AFullScreenGameIgnoresDoubleShiftButNotPause) {
  run({true, false}, [&] {
    desktop.set_screen_size({1920, 1080});
    const auto game = desktop.create_app(u"C:\\Games\\Quest\\quest.exe", u"Quest");
    desktop.set_window_rect(game.window, {0, 0, 1920, 1080});
    desktop.set_window_ex_style(game.window, os::ws_ex_topmost);
    desktop.type("ghbdtn");
    double_tap(os::vk_lshift);
    EXPECT_EQ(desktop.text(game.window), u"ghbdtn");
    EXPECT_EQ(desktop.thread_layout(game.thread), us_english);
    desktop.press(os::vk_pause);
    desktop.advance(200);
    EXPECT_EQ(desktop.text(game.window), u"привет");
    EXPECT_EQ(desktop.thread_layout(game.thread), russian);
  });
}

}  // namespace
