/*
 * Tests the HTML windows that gui opens on the simulated desktop: the settings page and the
 * single-shift question. Each test opens a window through gui and then acts as the page, calling
 * named script functions on the window's handle. It then checks what the simulated world recorded:
 * the page functions the program called back, the addresses it opened, the frame it set, and the
 * toggle actions handed to the callback. The fixture resets the shared simulated desktop around
 * every test so that no windows or recordings carry over. The last test reaches the settings
 * window through a QuorzelWindow's tray icon and follows a switch change into the prefs file.
 */
#include "app/html_windows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/gui.h"
#include "app/json_prefs.h"
#include "app/quorzel_app.h"
#include "app/quorzel_window.h"
#include "base/utf.h"
#include "engine/actions.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/sim/world.h"
#include "os/window.h"
#include "scratch_folder.h"
#include "sim_desktop.h"

namespace kestrune {
namespace {

using os::html::value;
using os::sim::html_function_call;
using toggle = std::pair<std::optional<bool>, std::optional<bool>>;

// The first test expects these values back from the settings page. The name is the second argument
// of API.set_version and the colour goes to API.set_accent_color. The five addresses go, in this
// order, to the update, EULA, contact, features and site setters.
edition_info test_edition() {
  return {"Corporate",
          "#d81b60",
          "https://q.example/update",
          "https://q.example/eula",
          "https://q.example/contact",
          "https://q.example/features",
          "https://q.example/"};
}

// Builds a text value from a UTF-16 literal, so the expected arguments compare equal to the text
// values the program sends.
value text(const char16_t* t) {
  return std::u16string(t);
}

// Every test works against the one shared simulated world and a gui built with the test edition.
// Toggle actions passed to the record callback are collected in toggles.
class HtmlWindowsTest : public testing::Test {
 protected:
  // The world is shared across tests, so resetting it on both sides keeps one test's windows out
  // of the next.
  void SetUp() override { desktop.reset(); }
  void TearDown() override { desktop.reset(); }

  // Acts as the page calling a script function by name. The result is nullopt when the program did
  // not handle the call; otherwise it is the value the handler returned.
  std::optional<value> page_calls(os::hwnd window,
                                  const std::string& name,
                                  std::vector<value> arguments = {}) {
    return desktop.html_script_call(window, name, arguments);
  }

  os::sim::world& desktop = os::sim::desktop();
  // The version string here is the one the first test expects as the first argument of
  // API.set_version.
  gui shell{test_edition(), "2020.2.20.1", nullptr};
  // Each entry is the (auto_switching, singleshift) pair of one toggle action, in arrival order.
  // nullopt means the action leaves that switch alone.
  std::vector<toggle> toggles;
  // Passed as the action callback to show_preferences. A fatal assertion inside this lambda only
  // returns from the lambda, but it still fails the test if any action is not a
  // toggle_smarttype_action.
  std::function<void(const Action*)> record = [this](const Action* action) {
    const auto* found = dynamic_cast<const toggle_smarttype_action*>(action);
    ASSERT_NE(found, nullptr);
    toggles.emplace_back(found->auto_switching, found->singleshift);
  };
};

// The two flags given to show_preferences come back as the second and third page calls. Here they
// are true for automatic switching and false for single shift.
TEST_F(HtmlWindowsTest, SettingsPageIsShownAndGetsTheProgramsValuesInOrder) {
  const auto window = shell.show_preferences(true, false, record).lock();
  ASSERT_TRUE(window);
  const os::hwnd id = window->native_window();
  ASSERT_TRUE(id);
  ASSERT_EQ(desktop.html_windows().size(), 1u);
  EXPECT_EQ(desktop.html_windows()[0].address, u"this://app/dashboard.htm");
  EXPECT_TRUE(desktop.html_windows()[0].page_loaded);
  // The program stays silent until the page's on_load. Only then does it push its values.
  EXPECT_TRUE(desktop.html_function_calls(id).empty()) << "nothing is sent before the page asks";

  // Makes API.set_version return no value, as a failing script call would. The rest of the
  // sequence must still follow it.
  desktop.set_html_function_result("API.set_version", std::nullopt);
  EXPECT_EQ(page_calls(id, "on_load"), value(true));
  EXPECT_EQ(desktop.html_function_calls(id),
            (std::vector<html_function_call>{
                {"API.set_version", {text(u"2020.2.20.1"), text(u"Corporate")}},
                {"API.set_autoswitching_enabled", {true}},
                {"API.set_singleshift_enabled", {false}},
                {"API.set_accent_color", {text(u"#d81b60")}},
                {"API.set_update_url", {text(u"https://q.example/update")}},
                {"API.set_eula_url", {text(u"https://q.example/eula")}},
                {"API.set_contact_url", {text(u"https://q.example/contact")}},
                {"API.set_features_url", {text(u"https://q.example/features")}},
                {"API.set_site_url", {text(u"https://q.example/")}},
            }))
      << "a failing call does not stop the next";
}

// A page call is handled only when both the name and the argument count match a handler. A handled
// call returns true. A toggle's single argument is taken whatever its type.
TEST_F(HtmlWindowsTest, SettingsCallsAreMatchedByNameAndArgumentCount) {
  const auto window = shell.show_preferences(false, false, record).lock();
  const os::hwnd id = window->native_window();
  struct call {
    const char* name;
    std::vector<value> arguments;
    bool handled;
  };
  // handled is whether a result is expected at all. Both on_load with an argument and near-miss
  // names are refused. on_accept and close have no handler on this page.
  const call calls[] = {
      {"on_load", {true}, false},
      {"on_loaded", {}, false},
      {"on_loa", {}, false},
      {"did_toggle_autoswitch", {}, false},
      {"did_toggle_autoswitch", {true, true}, false},
      {"did_toggle_autoswitch", {true}, true},
      {"did_toggle_autoswitch", {std::int32_t{1}}, true},
      {"did_toggle_singleshift", {true}, true},
      {"did_toggle_singleshift", {text(u"true")}, true},
      {"did_toggle_singleshift", {std::monostate{}}, true},
      {"on_dismiss", {}, true},
      {"on_dismiss", {true}, false},
      {"report_analytics_event", {text(u"ui"), text(u"open")}, true},
      {"report_analytics_event", {text(u"ui")}, false},
      {"on_accept", {}, false},
      {"close", {}, false},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    const auto result = page_calls(id, c.name, c.arguments);
    EXPECT_EQ(result.has_value(), c.handled);
    if (c.handled) {
      EXPECT_EQ(result, value(true));
    }
  }
  // Each handled toggle call produced one action, five in all. For example, the int 1, the text
  // "true" and the empty value each gave false, so only a boolean true switched anything on.
  EXPECT_EQ(toggles, (std::vector<toggle>{{true, std::nullopt},
                                          {false, std::nullopt},
                                          {std::nullopt, true},
                                          {std::nullopt, false},
                                          {std::nullopt, false}}))
      << "only the boolean true turns a switch on";
  // Neither refused calls nor toggles cause the program to call back into the page.
  EXPECT_TRUE(desktop.html_function_calls(id).empty()) << "a call not handled runs nothing";
}

// show_preferences may be called while another settings window is open. Each window keeps its own
// flags and its own handle.
TEST_F(HtmlWindowsTest, TwoSettingsWindowsAreIndependentAndEachGoesAwayWithItsEngineWindow) {
  auto first = shell.show_preferences(true, true, record);
  auto second = shell.show_preferences(false, false, record);
  ASSERT_FALSE(first.expired());
  ASSERT_FALSE(second.expired());
  const os::hwnd first_id = first.lock()->native_window();
  const os::hwnd second_id = second.lock()->native_window();
  ASSERT_NE(first_id, second_id);

  page_calls(first_id, "on_load");
  page_calls(second_id, "on_load");
  // Index 1 is API.set_autoswitching_enabled, the call after set_version. So each window reports
  // the first flag it was opened with.
  EXPECT_EQ(desktop.html_function_calls(first_id)[1].arguments, std::vector<value>{true});
  EXPECT_EQ(desktop.html_function_calls(second_id)[1].arguments, std::vector<value>{false});
  page_calls(first_id, "did_toggle_autoswitch", {false});
  page_calls(second_id, "did_toggle_singleshift", {true});
  EXPECT_EQ(toggles, (std::vector<toggle>{{false, std::nullopt}, {std::nullopt, true}}));

  desktop.close_html_window(first_id);
  EXPECT_TRUE(first.expired()) << "the window deleted itself";
  EXPECT_FALSE(os::is_window(first_id));
  // Once a handle is destroyed, calls on it are no longer handled.
  EXPECT_FALSE(page_calls(first_id, "on_load").has_value());
  ASSERT_FALSE(second.expired());
  EXPECT_EQ(page_calls(second_id, "on_dismiss"), value(true));

  // A window still open when the world resets is destroyed with it, and the weak pointer held here
  // expires.
  desktop.reset();
  EXPECT_TRUE(second.expired()) << "the desktop's end destroys the windows still open";
}

// The single-shift prompt is opened through a static member and reports each button through its
// callback. on_accept gives true and on_decline gives false. Names with arguments, and names that
// belong to the settings page, are refused.
TEST_F(HtmlWindowsTest, QuestionAnswersOncePerButton) {
  std::vector<bool> answers;
  const auto window = gui::show_singleshift_prompt([&](bool yes) { answers.push_back(yes); }).lock();
  ASSERT_TRUE(window);
  ASSERT_EQ(desktop.html_windows().size(), 1u);
  EXPECT_EQ(desktop.html_windows()[0].address, u"this://app/singleshift.htm");
  EXPECT_TRUE(desktop.html_windows()[0].page_loaded);
  const os::hwnd id = window->native_window();
  EXPECT_EQ(page_calls(id, "on_load"), value(true));
  EXPECT_EQ(page_calls(id, "on_accept"), value(true));
  EXPECT_EQ(page_calls(id, "on_decline"), value(true));
  EXPECT_FALSE(page_calls(id, "on_accept", {true}).has_value());
  EXPECT_FALSE(page_calls(id, "on_load", {true}).has_value());
  EXPECT_FALSE(page_calls(id, "did_toggle_autoswitch", {true}).has_value());
  EXPECT_FALSE(page_calls(id, "on_dismiss").has_value());
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(desktop.html_function_calls(id).empty());
}

// When the engine refuses to create a window, both openers return a weak pointer that has already
// expired, and the world lists no window. Lifting the refusal lets the next open succeed.
TEST_F(HtmlWindowsTest, AWindowTheEngineCannotMakeShowsNothingAndIsGoneAtOnce) {
  desktop.refuse_html_windows(true);
  std::vector<bool> answers;
  EXPECT_TRUE(shell.show_preferences(true, true, record).expired());
  EXPECT_TRUE(gui::show_singleshift_prompt([&](bool yes) { answers.push_back(yes); }).expired());
  EXPECT_TRUE(desktop.html_windows().empty());
  desktop.refuse_html_windows(false);
  const auto window = shell.show_preferences(true, true, record).lock();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->native_window());
}

// Only the https scheme, in any letter case, with a host after "//", is passed on to the system. A
// leading blank, an empty host, a single slash, and blanks or control and separator characters
// anywhere in the address are all refused.
TEST_F(HtmlWindowsTest, PagesOpenOnlyHttpsAddresses) {
  const auto window = shell.show_preferences(true, true, record).lock();
  const os::hwnd id = window->native_window();
  const std::u16string opened[] = {u"https://q.example/features", u"HTTPS://q.example/", u"hTtPs://x"};
  const std::u16string refused[] = {
      u"http://q.example/",        u"file:///C:/Windows/win.ini", u"C:\\Windows\\System32\\calc.exe",
      u"mailto:support@q.example", u"javascript:alert(1)",        u"https://",
      u"https:/q.example",         u" https://q.example/",        u"https://q.example/a b",
      u"https://q.example/\n",     u"https://q.example/\t",       u"https://q.example/\u00a0",
      u"https://q.example/\u2028", u"https://q.example/\u007f",   u"",
  };
  for (const auto& address : opened) {
    desktop.html_open_address(id, address);
  }
  for (const auto& address : refused) {
    // Each refused address is checked twice: directly through may_open_address, and as the page
    // would send it.
    EXPECT_FALSE(may_open_address(address)) << base::utf16_to_utf8(address);
    desktop.html_open_address(id, address);
  }
  // Exactly the three accepted addresses reach the system, in the order they were sent.
  EXPECT_EQ(desktop.opened_addresses(), std::vector<std::u16string>(std::begin(opened), std::end(opened)));
}

// Frame operations are carried out on the engine window and return true. They never produce toggle
// actions or page calls. An operation with the wrong argument count or type, or with a negative
// size or radius, is refused and leaves the frame as it was.
TEST_F(HtmlWindowsTest, WindowOperationsAreTheEnginesAndNeverReachTheProgram) {
  auto weak = shell.show_preferences(true, true, record);
  const os::hwnd id = weak.lock()->native_window();
  struct operation {
    const char* name;
    std::vector<value> arguments;
    bool handled;
  };
  // A named int32 makes the brace lists below hold an integer value of that exact type.
  const std::int32_t minus_one = -1;
  const operation operations[] = {
      {"move_window", {10, 20, 800, 600}, true},
      {"move_window", {10, 20, 800}, false},
      {"move_window", {10, 20, 800, text(u"600")}, false},
      {"set_shape", {24, 24, 752, 552, 10}, true},
      {"set_shape", {24, 24, minus_one, 552, 10}, false},
      {"set_shape", {24, 24, 752, 552, minus_one}, false},
      {"set_shape", {24, 24, 752, 552}, false},
      {"show_window", {}, true},
      {"set_topmost", {true}, true},
      {"set_topmost", {std::int32_t{0}}, false},
      {"start_move", {}, true},
      {"start_move", {true}, false},
      {"start_move", {}, true},
      {"open_address", {text(u"https://q.example/")}, true},
      {"open_address", {}, false},
  };
  for (const auto& o : operations) {
    SCOPED_TRACE(o.name);
    EXPECT_EQ(page_calls(id, o.name, o.arguments), o.handled ? std::optional<value>(true) : std::nullopt);
  }
  // The frame reflects only the calls that were handled. The refused move with "600" as text left
  // width and height from the first move.
  const auto frame = desktop.html_frame(id);
  ASSERT_TRUE(frame);
  EXPECT_EQ(std::vector<std::int32_t>({frame->x, frame->y, frame->width, frame->height}),
            std::vector<std::int32_t>({10, 20, 800, 600}));
  EXPECT_EQ(frame->shape, std::vector<std::int32_t>({24, 24, 752, 552, 10}));
  EXPECT_TRUE(frame->shown);
  EXPECT_TRUE(frame->topmost);
  // start_move was handled twice, so two moves were counted, while the call with an argument was
  // refused.
  EXPECT_EQ(frame->moves_started, 2);
  EXPECT_EQ(desktop.opened_addresses(), std::vector<std::u16string>{u"https://q.example/"})
      << "the address went through the program's check to the system";
  EXPECT_TRUE(toggles.empty());
  EXPECT_TRUE(desktop.html_function_calls(id).empty());

  // close_window destroys the engine window. The program's own window then lets go, the frame
  // disappears, and later operations on the handle are refused.
  EXPECT_EQ(page_calls(id, "close_window"), value(true));
  EXPECT_TRUE(weak.expired()) << "closing destroyed the engine window and the program let its window go";
  EXPECT_FALSE(desktop.html_frame(id));
  EXPECT_EQ(page_calls(id, "show_window"), std::nullopt);
}

TEST_F(HtmlWindowsTest, ResourcesComeOnlyFromTheArchive) {
  const auto window = shell.show_preferences(true, true, record).lock();
  const os::hwnd id = window->native_window();
  const auto page = desktop.html_load_resource(id, u"this://app/dashboard.htm");
  ASSERT_TRUE(page.has_value());
  EXPECT_FALSE(page->empty());
  // The page served to the window is the very content app_resource returns for the same address.
  EXPECT_EQ(app_resource(u"this://app/dashboard.htm"), page);
  EXPECT_EQ(desktop.html_load_resource(id, u"this://app///dashboard.htm"), page) << "doubled slash dropped";
  EXPECT_EQ(desktop.html_load_resource(id, u"this://app/Dashboard.HTM"), page) << "case folded";
  EXPECT_TRUE(desktop.html_load_resource(id, u"this://app/common/close.svg").has_value());
  for (const char16_t* refused :
       {u"THIS://APP/dashboard.htm", u"This://app/dashboard.htm", u"this://app/", u"this://app/missing.htm",
        u"this://app/common", u"this://app.evil/dashboard.htm", u"this://appdashboard.htm",
        u"https://example.com/dashboard.htm", u"file:///C:/Windows/win.ini", u"dashboard.htm", u""}) {
    EXPECT_FALSE(desktop.html_load_resource(id, refused).has_value()) << base::utf16_to_utf8(refused);
  }
}

// The tray icon's left click opens the settings window; its automatic-switching switch changes the stored
// setting, and the setting reaches the engine.
TEST(HtmlWindowsThroughTheShell, TheTraySettingsWindowChangesTheStoredSetting) {
  // fresh_desktop resets the world and returns an editor app whose window is used below to take
  // the foreground away from the settings window.
  const os::sim::app editor = fresh_desktop();
  auto& desktop = os::sim::desktop();
  scratch_folder folder;
  // The prefs file starts absent, so every setting begins at its default. For automatic switching
  // that default is on.
  auto settings = std::make_shared<json_prefs>(folder.path() / "appconfig.json");
  auto window =
      std::make_shared<QuorzelWindow>(settings, std::make_shared<QuorzelApp>(nullptr, nullptr, "1.0.0.0"),
                                      std::make_shared<gui>(test_edition(), "1.0.0.0", nullptr));
  std::vector<toggle> sent;
  window->set_action_callback([&](const Action* action) {
    if (const auto* found = event_core::exact<toggle_smarttype_action>(action)) {
      sent.emplace_back(found->auto_switching, found->singleshift);
    }
  });
  ASSERT_TRUE(window->create());
  ASSERT_TRUE(window->refresh_tray_icon());
  const auto click = [&] {
    // Posts the tray icon's callback message with a left-button-up, then pumps messages so the
    // click is handled before the checks that follow.
    os::post_message(window->window(), window->message_id(), 132, os::wm_lbuttonup);
    os::pump_messages();
  };

  // A click that finds window creation refused leaves nothing behind that would block the next
  // click.
  desktop.refuse_html_windows(true);
  click();
  EXPECT_TRUE(desktop.html_windows().empty());
  desktop.refuse_html_windows(false);
  click();
  ASSERT_EQ(desktop.html_windows().size(), 1u)
      << "after a window that could not be made, the next click opens one";
  const os::hwnd settings_window = desktop.html_windows()[0].window;
  EXPECT_EQ(desktop.foreground(), settings_window);
  // Moving the foreground to the editor shows that the second click brings the existing window
  // back to the front.
  desktop.set_foreground(editor.window);
  click();
  EXPECT_EQ(desktop.html_windows().size(), 1u) << "a second click only raises the open window";
  EXPECT_EQ(desktop.foreground(), settings_window);

  ASSERT_TRUE(settings->auto_enabled());
  // The page's switch changes the prefs in memory and also saves the file. A separate json_prefs
  // reading the file also sees false, and the engine receives a single action.
  EXPECT_EQ(desktop.html_script_call(settings_window, "did_toggle_autoswitch", {false}), value(true));
  EXPECT_FALSE(settings->auto_enabled());
  json_prefs stored(folder.path() / "appconfig.json");
  stored.load();
  EXPECT_FALSE(stored.auto_enabled());
  EXPECT_EQ(sent, (std::vector<toggle>{{false, std::nullopt}}));

  // After closing, a click makes a second window, which the world lists at index 1. On load, its
  // autoswitching call reports the stored false.
  desktop.close_html_window(settings_window);
  click();
  ASSERT_EQ(desktop.html_windows().size(), 2u) << "after it closed, the next click opens a new one";
  desktop.html_script_call(desktop.html_windows()[1].window, "on_load", {});
  EXPECT_EQ(desktop.html_function_calls(desktop.html_windows()[1].window)[1].arguments,
            std::vector<value>{false});
  // The window is released before the world resets, so it is destroyed while the world it belongs
  // to still exists.
  window.reset();
  desktop.reset();
}

}  // namespace
}  // namespace kestrune
