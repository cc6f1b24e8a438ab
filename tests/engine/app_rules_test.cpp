#include "engine/app_rules.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "os/processes.h"
#include "os/sim/world.h"

namespace {

using app_rules::app_facts;
using app_rules::app_kind;
using app_rules::window_facts;

window_facts window(std::u16string title,
                    bool topmost = false,
                    std::int64_t width = 800,
                    std::int64_t height = 600) {
  return window_facts{std::move(title), topmost, width, height};
}

app_facts app(std::u16string path, std::vector<window_facts> windows = {window(u"Document")}) {
  return app_facts{std::move(path), std::move(windows), 1920, 1080};
}

struct verdict_case {
  const char* name;
  app_facts facts;
  app_kind kind;
};

TEST(AppRules, Verdicts) {
  const verdict_case cases[] = {
      {"plain editor", app(u"C:\\Windows\\notepad.exe"), app_rules::ordinary},
      {"allowed wins over adobe", app(u"C:\\Program Files\\Adobe\\Adobe Media Encoder.exe"),
       app_rules::ordinary},
      {"adobe excluded", app(u"C:\\Program Files\\Adobe\\Photoshop\\Photoshop.exe"), app_rules::excluded},
      {"command prompt excluded, not game", app(u"C:\\Windows\\System32\\CMD.EXE"), app_rules::excluded},
      {"total commander excluded, not game", app(u"D:\\totalcmd\\TOTALCMD64.EXE"), app_rules::excluded},
      {"title in any case", app(u"C:\\app.exe", {window(u"myhost - remote desktop connection")}),
       app_rules::excluded},
      {"cyrillic title folded", app(u"C:\\app.exe", {window(u"Удаленный Рабочий Стол")}),
       app_rules::excluded},
      {"second focus window title", app(u"C:\\app.exe", {window(u"Frame"), window(u"Steam chat")}),
       app_rules::excluded},
      {"topmost full screen", app(u"C:\\viewer.exe", {window(u"Slides", true, 1920, 1080)}), app_rules::game},
      {"topmost one pixel smaller", app(u"C:\\viewer.exe", {window(u"Slides", true, 1919, 1080)}),
       app_rules::ordinary},
      {"full screen not topmost", app(u"C:\\viewer.exe", {window(u"Slides", false, 1920, 1080)}),
       app_rules::ordinary},
      {"game process", app(u"D:\\Games\\Minecraft\\javaw.exe"), app_rules::game},
      {"WOT anywhere in the path", app(u"C:\\Users\\wotan\\editor.exe"), app_rules::game},
      {"unreadable path, title still counts", app(u"", {window(u"Secure Shell")}), app_rules::excluded},
      {"unreadable path, full screen still counts", app(u"", {window(u"", true, 1920, 1080)}),
       app_rules::game},
      {"no windows, no path", app(u"", {}), app_rules::ordinary},
  };
  // The verdicts are remembered for the texts seen last: asked in turn, again, and backwards, more of them
  // than are kept, every verdict stays the same.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(app_rules::classify(c.facts), c.kind) << c.name << ", round " << round;
  for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
    EXPECT_EQ(app_rules::classify(c->facts), c->kind) << c->name << ", backwards";
}

TEST(AppRules, ATitleThatChangesIsJudgedAnew) {
  const std::u16string path = u"C:\\Program Files\\Browser\\browser.exe";
  const std::u16string titles[] = {u"News", u"Secure Shell - News", u"News", u"Rust Playground", u"Mail"};
  const app_kind kinds[] = {app_rules::ordinary, app_rules::excluded, app_rules::ordinary,
                            app_rules::excluded, app_rules::ordinary};
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < std::size(titles); ++i)
      EXPECT_EQ(app_rules::classify(app(path, {window(titles[i])})), kinds[i])
          << std::string(titles[i].begin(), titles[i].end()) << ", round " << round;
}

TEST(AppRules, MatchRule) {
  struct match_case {
    std::u16string_view text;
    std::u16string_view entry;
    bool matches;
  };
  const match_case cases[] = {
      {u"C:\\PuTTY\\putty.exe", u"putty", true},
      {u"abc", u"", false},
      {u"", u"abc", false},
      {u"ab", u"abc", false},
      {u"ИГРЫ\\x.exe", u"игры", true},
      {u"ігри", u"ІГРИ", true},
      {u"cmd", u"cmd.exe", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app_rules::matches_entry(c.text, c.entry), c.matches)
        << std::string(c.text.begin(), c.text.end()) << " / " << std::string(c.entry.begin(), c.entry.end());
}

TEST(AppRules, ListsHoldTheirRows) {
  EXPECT_EQ(app_rules::allowed_processes().size(), 4u);
  EXPECT_EQ(app_rules::excluded_processes().size(), 162u);
  EXPECT_EQ(app_rules::excluded_titles().size(), 8u);
  EXPECT_EQ(app_rules::game_processes().size(), 43u);
  EXPECT_EQ(app_rules::singleshift_excluded_processes().size(), 10u);
  EXPECT_EQ(app_rules::context_processes().size(), 92u);
  EXPECT_EQ(app_rules::context_titles().size(), 22u);
}

class AppRulesOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override { os::sim::desktop().reset(); }

  event_core::key_event key_in(const os::sim::app& a) {
    event_core::key_event event;
    event.pid = a.process;
    event.windows.add(a.window);
    return event;
  }

  os::sim::world& desktop = os::sim::desktop();
};

TEST_F(AppRulesOnDesktop, FactsComeFromTheFocusedApplication) {
  desktop.set_screen_size({1280, 1024});
  const auto player = desktop.create_app(u"C:\\Video\\player.exe", u"Film");
  desktop.set_window_rect(player.window, {0, 0, 1280, 1024});
  desktop.set_window_ex_style(player.window, os::ws_ex_topmost);
  EXPECT_EQ(app_rules::classify_app(key_in(player)), app_rules::game);

  desktop.set_window_rect(player.window, {0, 0, 1280, 1023});
  EXPECT_EQ(app_rules::classify_app(key_in(player)), app_rules::ordinary);

  const auto putty = desktop.create_app(u"C:\\Tools\\PUTTY.EXE", u"server");
  EXPECT_EQ(app_rules::classify_app(key_in(putty)), app_rules::excluded);

  const auto locked = desktop.create_app(u"C:\\Tools\\putty.exe", u"Secure Shell");
  const auto hidden = desktop.create_process(u"C:\\Tools\\putty.exe", false);
  event_core::key_event event = key_in(locked);
  event.pid = hidden;
  EXPECT_EQ(app_rules::classify_app(event), app_rules::excluded) << "matched by title only";

  EXPECT_EQ(app_rules::classify_app(event_core::mouse_event()), app_rules::ordinary);
  EXPECT_EQ(app_rules::classify_app(event_core::hooks::active_app_changed()), std::nullopt);
}

TEST_F(AppRulesOnDesktop, TitlesThatChangeWhileTheProgramRunsAreJudgedAnew) {
  const auto browser = desktop.create_app(u"C:\\Browser\\browser.exe", u"News");
  struct title_case {
    std::u16string title;
    app_kind kind;
    bool context_skipped;
  };
  const title_case cases[] = {
      {u"News", app_rules::ordinary, false},
      {u"Budget - LibreOffice Calc", app_rules::ordinary, true},
      {u"office - Remote Desktop", app_rules::excluded, false},
      {u"News", app_rules::ordinary, false},
  };
  for (const auto& c : cases) {
    desktop.set_window_title(browser.window, c.title);
    const std::string title(c.title.begin(), c.title.end());
    EXPECT_EQ(app_rules::classify_app(key_in(browser)), c.kind) << title;
    EXPECT_EQ(app_rules::context_excluded_title(key_in(browser)), c.context_skipped) << title;
  }
}

TEST_F(AppRulesOnDesktop, SingleShiftAndContextExclusions) {
  const auto autocad = desktop.create_app(u"C:\\Autodesk\\acad.exe", u"Drawing1");
  EXPECT_FALSE(app_rules::singleshift_allowed(os::process_image_path(autocad.process)));
  EXPECT_TRUE(app_rules::singleshift_allowed(u""));

  const auto calc = desktop.create_app(u"C:\\Office\\soffice.bin", u"Budget - LibreOffice Calc");
  EXPECT_TRUE(app_rules::context_excluded_title(key_in(calc)));
  const auto sheets = desktop.create_app(u"C:\\Browser\\browser.exe", u"Звіт – Google Таблиці");
  EXPECT_TRUE(app_rules::context_excluded_title(key_in(sheets)));
  EXPECT_TRUE(app_rules::context_excluded_process(u"C:\\Program Files\\Microsoft Office\\EXCEL.EXE"));

  const auto chrome = desktop.create_app(u"C:\\Chrome\\chrome.exe", u"Home / Twitter");
  EXPECT_TRUE(app_rules::context_excluded_site(u"C:\\Chrome\\chrome.exe", key_in(chrome)));
  EXPECT_FALSE(app_rules::context_excluded_site(u"C:\\Other\\browser.exe", key_in(chrome)));

  event_core::key_event two = key_in(calc);
  two.windows.add(chrome.window);
  EXPECT_EQ(app_rules::window_class_chain(two), u"Edit.Edit");
}

}  // namespace
