#include "os/clipboard.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "session.h"

namespace {

using e2e::ks::russian;
using e2e::ks::us_english;

class Routes : public e2e::session {};

TEST_F(Routes, TypedKeysReachTheEngineAndTheApplication) {
  desktop.type("ghbdtn vbh");
  EXPECT_EQ(desktop.text(editor.window), u"ghbdtn vbh");
  EXPECT_EQ(engine.typing().current_text(), u"vbh");
  EXPECT_EQ(std::vector<std::u16string>(engine.typing().finished_words.begin(),
                                        engine.typing().finished_words.end()),
            std::vector<std::u16string>{u"ghbdtn "});

  desktop.set_thread_layout(editor.thread, russian);
  desktop.type(" ");
  desktop.type("vbh");
  EXPECT_EQ(desktop.text(editor.window), u"ghbdtn vbh мир");
  EXPECT_EQ(engine.typing().current_source->hkl(), russian) << "keys carry the focused window's layout";
  EXPECT_EQ(engine.typing().current_text(), u"мир");
}

TEST_F(Routes, ActionsComeBackInsideTheHookCallThatCausedThem) {
  desktop.type("a b");
  EXPECT_EQ(depths_of<event_core::typing::word_finished_event>(), std::vector<int>{1})
      << "the word end emitted for the key-down of b reached the sink while that key was being handled";
  EXPECT_EQ(depths_of<event_core::key_event>(), (std::vector<int>(6, 0)));
}

TEST_F(Routes, SettingsReachTheEngineAsAtStartUp) {
  dispatch_event(hooks::event_sink, toggle_smarttype_action(false, false));
  EXPECT_FALSE(engine.auto_switching());
  EXPECT_FALSE(engine.singleshift_switching());
  desktop.type("ab");
  EXPECT_EQ(engine.context_machine().state, context_state::disabled);
  dispatch_event(hooks::event_sink, toggle_smarttype_action(true, std::nullopt));
  EXPECT_TRUE(engine.auto_switching());
  EXPECT_FALSE(engine.singleshift_switching());
  EXPECT_EQ(engine.context_machine().state, context_state::idle);
}

TEST_F(Routes, ClipboardChangesReachTheEngineOnlyWhileItWaitsForACopy) {
  desktop.set_clipboard_text(u"idle");
  os::pump_messages();
  EXPECT_TRUE(depths_of<event_core::context::clipboard_changed_event>().empty());

  // A context machine waiting for a copy, with a listener of its own.
  std::vector<std::u16string> texts;
  context_tracker waiting;
  waiting.state = context_state::checking_selection;
  sysutil::clipboard_listener listener{on_clipboard_update{waiting}};
  listener.create(main_window);
  hooks::event_sink = [this, &texts, route = hooks::event_sink](const event_core::Event* event) {
    if (const auto* changed = event_core::exact<event_core::context::clipboard_changed_event>(event))
      texts.push_back(changed->text);
    return route(event);
  };
  desktop.set_clipboard_text(u"copied");
  os::pump_messages();
  EXPECT_EQ(texts, std::vector<std::u16string>{u"copied"});

  desktop.set_clipboard_data(os::cf_bitmap, {1, 2, 3});
  os::pump_messages();
  EXPECT_EQ(texts, std::vector<std::u16string>{u"copied"}) << "a change that leaves no text makes no event";

  waiting.state = context_state::copying_context;
  desktop.set_clipboard_text(u"");
  os::pump_messages();
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"copied", u""})) << "an empty text is still a text";
}

TEST_F(Routes, ClickEmptiesTheWord) {
  desktop.type("one tw");
  desktop.mouse(os::wm_lbuttondown, 10, 10);
  EXPECT_TRUE(engine.typing().word.empty());
  EXPECT_TRUE(engine.typing().finished_words.empty());
  desktop.mouse(os::wm_lbuttonup, 10, 10);
  desktop.type("x");
  EXPECT_EQ(engine.typing().current_text(), u"x");
  EXPECT_EQ(desktop.text(editor.window), u"one twx");
}

TEST_F(Routes, SilentHooksAreReportedWhenTheUserChangesApplication) {
  std::vector<std::uint8_t> flags;
  hooks::event_sink = [&flags, route = hooks::event_sink](const event_core::Event* event) {
    if (const auto* restore = event_core::exact<event_core::hooks::restore_hook_action>(event))
      flags.push_back(restore->flags);
    return route(event);
  };
  const auto browser = desktop.create_app(u"C:\\Browser\\browser.exe", u"News");
  desktop.type("a");
  desktop.mouse(os::wm_lbuttondown, 1, 1);
  desktop.mouse(os::wm_lbuttonup, 1, 1);
  desktop.advance(1000);
  desktop.set_foreground(editor.window);
  desktop.advance(5000);
  desktop.set_foreground(browser.window);
  os::pump_messages();
  ASSERT_GE(flags.size(), 2u);
  EXPECT_EQ(flags[flags.size() - 2], 0x00);
  EXPECT_EQ(flags.back(), 0x11);
}

}  // namespace
