/*
 * Tests typing_engine through the small_model_engine fixture: `type` and `process` feed it keys
 * and events, `on_action` sees each action it emits, and `actions` records their types. The tests
 * cover the starting state, the order of a word end and its key, the automatic-correction
 * switches, the predicates the context machine reads, the hook watchdog's restore requests, and
 * the reset in excluded applications. The first fixture runs without a model; the second loads
 * one.
 */
#include "engine/typing_engine.h"

#include <typeindex>

#include "os/keys.h"
#include "small_model_engine.h"

namespace {

using namespace engine_test;

// One millisecond in event timestamp units, so `2000 * ms` is the two seconds the watchdog test's
// notes speak of.
constexpr std::int64_t ms = 1000000;

// The engine without a model: every key passes.
class TypingEngine : public small_model_engine {
 protected:
  // Hides the base `type`, which returns one flag per key, so that any key the engine does not
  // pass fails the test.
  void type(const std::u16string& text) {
    for (const bool passed : small_model_engine::type(text))
      EXPECT_TRUE(passed);
  }
};

// Built on its own rather than taken from the fixture, so nothing the fixture does can change what
// a new engine starts with.
TEST_F(TypingEngine, StartsAsTheStateTableSays) {
  const typing_engine fresh;
  EXPECT_TRUE(fresh.auto_switching());
  EXPECT_TRUE(fresh.singleshift_switching());
  EXPECT_TRUE(fresh.context_machine().enabled);
  EXPECT_EQ(fresh.context_machine().state, context_state::idle);
  EXPECT_TRUE(fresh.typing().word.empty());
  EXPECT_FALSE(fresh.typing().current_source);
}

// "ab " is typed before the handler is set, so its events are not seen. The "c" then follows the
// space and ends the word. The handler reads a word of 3 keys, which shows the word end was sent
// before "c" reached the buffer.
TEST_F(TypingEngine, AWordEndIsHandledBeforeTheKeyThatCausedIt) {
  type(u"ab ");
  std::vector<std::size_t> word_at_end;
  on_action = [&](const Action& action) {
    if (event_core::exact<event_core::typing::word_finished_event>(&action))
      word_at_end.push_back(engine.typing().word.size());
  };
  type(u"c");
  EXPECT_EQ(word_at_end, std::vector<std::size_t>{3}) << "the finished word still held its three keys";
  EXPECT_EQ(engine.typing().current_text(), u"c");
  EXPECT_EQ(engine.typing().finished_words.back(), u"ab ");
  EXPECT_EQ(actions, std::vector<std::type_index>{typeid(event_core::typing::word_finished_event)});
}

// Neither action has a handler in the engine, yet processing reports success, and the layout
// switch still copies both installed layouts.
TEST_F(TypingEngine, EventsWithoutAHandlerRunEveryStep) {
  const switch_layout_action performed(ks::us_english, ks::russian);
  EXPECT_TRUE(process(performed));
  EXPECT_EQ(engine.typing().layouts.size(), 2u) << "the installed layouts were copied";
  const change_selection_layout selection;
  EXPECT_TRUE(process(selection));
}

// The first argument of toggle_smarttype_action drives auto switching and the second drives
// single-shift switching. A nullopt leaves that setting as it was: single-shift stays on after the
// first call, and auto stays off after the second.
TEST_F(TypingEngine, AutomaticCorrectionOffKeepsTheContextMachineOff) {
  process(toggle_smarttype_action(false, std::nullopt));
  EXPECT_FALSE(engine.auto_switching());
  EXPECT_FALSE(engine.context_machine().enabled);
  EXPECT_TRUE(engine.singleshift_switching());
  for (const auto& k : keys_for(u"ab", ks::us_english)) {
    process(in_editor(k));
    // While auto switching is off, every key leaves the context machine in `disabled` rather than
    // moving it.
    EXPECT_EQ(engine.context_machine().state, context_state::disabled);
  }
  process(toggle_smarttype_action(std::nullopt, false));
  EXPECT_FALSE(engine.auto_switching());
  EXPECT_FALSE(engine.singleshift_switching());
  process(toggle_smarttype_action(true, std::nullopt));
  EXPECT_TRUE(engine.auto_switching());
  // Turning auto switching back on returns the machine to `idle`, not to where it stood before.
  EXPECT_EQ(engine.context_machine().state, context_state::idle);
}

TEST_F(TypingEngine, PredicatesForTheContextMachine) {
  EXPECT_TRUE(engine.word_is_empty());
  // No key has been processed yet, so there is no current layout to tell whether a key types text.
  EXPECT_FALSE(engine.key_types_text('A')) << "no current layout yet";
  process(in_editor(key(os::vk_rshift, 0x36, event_core::key_down, ks::us_english)));
  // Right Shift is recorded under its folded code, so the plain Shift query is true and the
  // side-specific query is false.
  EXPECT_TRUE(engine.is_key_down(os::vk_shift));
  EXPECT_FALSE(engine.is_key_down(os::vk_rshift));
  EXPECT_FALSE(engine.is_key_down(os::vk_control));
  process(
      in_editor(key(os::vk_rshift, 0x36, event_core::key_up, ks::us_english, event_core::modifier_shift)));
  EXPECT_FALSE(engine.is_key_down(os::vk_shift));

  // After the first key there is a layout. Letters, digits and punctuation keys type text; Space
  // and F1 do not.
  EXPECT_TRUE(engine.key_types_text('A'));
  EXPECT_TRUE(engine.key_types_text('7'));
  EXPECT_TRUE(engine.key_types_text(os::vk_oem_comma));
  EXPECT_FALSE(engine.key_types_text(os::vk_space));
  EXPECT_FALSE(engine.key_types_text(os::vk_f1));
  type(u"a");
  EXPECT_FALSE(engine.word_is_empty());
}

// Each active_app_changed event yields one restore_hook_action. Its flags depend on how long the
// keyboard and the mouse have been silent at that event's timestamp, as the notes on each line
// give. There are five such events and five expected flags.
TEST_F(TypingEngine, WatchdogAsksForSilentHooks) {
  std::vector<std::uint8_t> flags;
  on_action = [&](const Action& action) {
    if (const auto* restore = event_core::exact<event_core::hooks::restore_hook_action>(&action))
      flags.push_back(restore->flags);
  };
  const std::int64_t start = 100000 * ms;
  event_core::key_event typed = in_editor(keys_for(u"a", ks::us_english).front());
  event_core::mouse_event click;
  event_core::hooks::active_app_changed changed;
  // Sets the timestamp on the same event object and returns it, so one key, one click and one
  // change event are reused at each time.
  const auto at = [](event_core::Event& event, std::int64_t time) -> const event_core::Event& {
    event.timestamp = time;
    return event;
  };
  process(at(typed, start));
  process(at(changed, start + 2000 * ms));  // typing 2 s ago, the mouse never used
  process(at(click, start + 2500 * ms));
  process(at(typed, start + 3000 * ms));
  process(at(changed, start + 5000 * ms));  // both used within the last 4 s
  // A timestamp earlier than the last key and click gives negative silence, which counts as none.
  process(at(changed, start + 1000 * ms));  // earlier than both: not silent
  process(at(changed, start + 7000 * ms));  // 4 s and 4.5 s of silence
  // At 6999 ms the keyboard has been silent 3999 ms and the mouse 4499 ms. The result differs from
  // the 7000 ms case only in the keyboard's part.
  process(at(changed, start + 6999 * ms));  // 3.999 s of keyboard silence still counts as 3 s

  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0x10, 0x00, 0x00, 0x11, 0x10}));
}

class TypingEngineWithAModel : public small_model_engine {};

// An empty model is enough for classification. The left arrow moves the machine to `cursor_moved`,
// so the later reset to `idle` is visible.
TEST_F(TypingEngineWithAModel, ExcludedApplicationsResetTheContextMachineOnEveryEvent) {
  load_model({});
  const auto console = desktop.create_app(u"C:\\Windows\\System32\\cmd.exe", u"Command Prompt");
  type(u"a");
  press(os::vk_left, event_core::key_down);
  press(os::vk_left, event_core::key_up);
  ASSERT_EQ(engine.context_machine().state, context_state::cursor_moved);
  const event_core::key_event key = in_app(keys_for(u"a", ks::us_english).front(), console);
  // The key's source is the console application created above, so classify_app reports it as
  // excluded before it is processed.
  ASSERT_EQ(app_rules::classify_app(key), app_rules::excluded);
  process(key);
  EXPECT_EQ(engine.context_machine().state, context_state::idle);
  EXPECT_TRUE(engine.context_machine().context_text.empty());

  event_core::mouse_event click;
  click.action = event_core::key_down;
  // A mouse event carries no process or window, so it is classified as ordinary.
  EXPECT_EQ(app_rules::classify_app(click), app_rules::ordinary) << "a click has no process and no windows";
}

}  // namespace
