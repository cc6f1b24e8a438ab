/*
 * Runs the program on a simulated desktop and checks how the application and its window title
 * decide whether wrong-layout words are corrected automatically. A terminal and a remote desktop
 * window still allow conversion by double Shift, and a title that changes while typing is judged
 * again. Keys typed while the program is turned away must never count in a word judged after the
 * return. A full-screen topmost game ignores double Shift but still converts on Pause.
 */
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "app/routes.h"
#include "base/utf.h"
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
    // Each app gets its own SetUp and TearDown inside the loop, so settings and text from one
    // app's run do not carry into the next.
    SetUp();
    run({true, false}, [&] {
      const auto app = desktop.create_app(a.path, a.title);
      desktop.type("ghbdtn vbh");
      EXPECT_EQ(desktop.text(app.window), u"ghbdtn vbh") << "no automatic correction";
      // Double Shift converts only the last word, so "ghbdtn" stays and "vbh" becomes "мир".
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
    // The first fix left the Russian layout on, so "hello" typed under this title shows as
    // "руддщ". Once the title changes back, "world" is corrected again and the layout returns to
    // US English.
    desktop.set_window_title(editor.window, u"server - Remote Desktop Connection");
    desktop.type("hello ");
    EXPECT_EQ(text(), u"привет руддщ ") << "no automatic correction under that title";
    desktop.set_window_title(editor.window, u"Untitled - Notepad");
    desktop.type("world ");
    EXPECT_EQ(text(), u"привет руддщ world ") << "corrected again under the old title";
    EXPECT_EQ(layout(), us_english);
  });
}

// The program is turned away from the editor, and back: keys typed meanwhile never count in a word judged
// later, whether the word they began ends after the return or ended before it.
struct turn_away {
  const char* name;
  // away is called before typed_away and back before typed_back, each with the simulated desktop
  // and the editor app.
  std::function<void(os::sim::world&, const os::sim::app&)> away;
  std::function<void(os::sim::world&, const os::sim::app&)> back;
};

// Sends the same toggle action through hooks::event_sink that the program acts on.
void switch_automatic(bool on) {
  dispatch_event(hooks::event_sink, toggle_smarttype_action(on, std::nullopt));
}

const turn_away ways[] = {
    {"an excluded title",
     [](os::sim::world& desktop, const os::sim::app& editor) {
       desktop.set_window_title(editor.window, u"Secure Shell");
     },
     [](os::sim::world& desktop, const os::sim::app& editor) {
       desktop.set_window_title(editor.window, u"Untitled - Notepad");
     }},
    {"automatic switching off", [](os::sim::world&, const os::sim::app&) { switch_automatic(false); },
     [](os::sim::world&, const os::sim::app&) { switch_automatic(true); }},
};

struct away_script {
  const char* name;
  const char* typed_away;
  const char* typed_back;
  std::u16string shown;
  os::hkl layout_at_end;
};

// In "in the middle of a word", "vb" typed away and "h " typed back stay "vbh " in US English,
// because the keys before the return do not count toward the word.
const away_script away_scripts[] = {
    {"whole words", "ls -la vbh ", "ntcn ", u"ls -la vbh тест ", russian},
    {"in the middle of a word", "vb", "h ", u"vbh ", us_english},
    {"a short word before its space", "z", " nj; gjplhfdkz. ", u"z тож поздравляю ", russian},
    {"a short word after its space", "z ", "nj; gjplhfdkz. ", u"z тож поздравляю ", russian},
};

// gtest calls these PrintTo overloads to name each parameter in failure output.
void PrintTo(const turn_away& way, std::ostream* out) {
  *out << way.name;
}

void PrintTo(const away_script& script, std::ostream* out) {
  *out << script.name;
}

class TurnedAway
    : public e2e::program,
      public ::testing::WithParamInterface<std::tuple<turn_away, away_script, e2e::installed_first>> {};

TEST_P(TurnedAway, KeysTypedMeanwhileNeverCountInAWordJudgedLater) {
  const auto& [way, script, first] = GetParam();
  install_us_and_russian(first);
  run({true, false}, [&] {
    way.away(desktop, editor);
    desktop.type(script.typed_away);
    // Checks that nothing was corrected while turned away, before the return is tested.
    ASSERT_EQ(text(), base::utf8_to_utf16(script.typed_away));
    way.back(desktop, editor);
    desktop.type(script.typed_back);
    desktop.advance(300);
    // EXPECT_TRUE with == is used so the failure message shows the text converted to UTF-8.
    EXPECT_TRUE(text() == script.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), script.layout_at_end);
  });
}

// Combine runs every way with every script under both install orders: 2 × 4 × 2 = 16 cases.
INSTANTIATE_TEST_SUITE_P(Ways,
                         TurnedAway,
                         ::testing::Combine(::testing::ValuesIn(ways),
                                            ::testing::ValuesIn(away_scripts),
                                            ::testing::Values(e2e::installed_first::us,
                                                              e2e::installed_first::russian)));

TEST_F(ApplicationRules, AFullScreenGameIgnoresDoubleShiftButNotPause) {
  run({true, false}, [&] {
    desktop.set_screen_size({1920, 1080});
    const auto game = desktop.create_app(u"C:\\Games\\Quest\\quest.exe", u"Quest");
    desktop.set_window_rect(game.window, {0, 0, 1920, 1080});
    // A window the size of the screen with the topmost style is the full-screen case the program
    // treats as a game.
    desktop.set_window_ex_style(game.window, os::ws_ex_topmost);
    desktop.type("ghbdtn");
    double_tap(os::vk_lshift);
    EXPECT_EQ(desktop.text(game.window), u"ghbdtn");
    EXPECT_EQ(desktop.thread_layout(game.thread), us_english);
    // Pause still converts here, and the layout switches on the game's own thread.
    desktop.press(os::vk_pause);
    desktop.advance(200);
    EXPECT_EQ(desktop.text(game.window), u"привет");
    EXPECT_EQ(desktop.thread_layout(game.thread), russian);
  });
}

}  // namespace
