/*
 * Tests the typing engine's Shift-tap state machine. With SingleShift on, a lone Shift tap
 * switches to the next layout. A double tap converts the last word or, when there is none, the
 * selection, and Pause and Backspace convert too. The fixture, built on small_model_engine,
 * records every switch, last-word conversion and selection conversion the engine asks for. It
 * answers each selection copy with a nothing-selected event right after the key that asked for it.
 * Event timestamps use units of which 1000000 make a millisecond, so tests give offsets in
 * milliseconds from a fixed start.
 */
#include <functional>
#include <iterator>
#include <utility>

#include "engine/selection_conversion.h"
#include "engine/typing_engine.h"
#include "os/keys.h"
#include "small_model_engine.h"

namespace {

using namespace engine_test;

// start is 100000 ms in these units, and every event's offset is added to it.
constexpr std::int64_t ms = 1000000;
constexpr std::int64_t start = 100000 * ms;

// Any virtual key not listed, letters included, gets the A key's scan code.
std::uint32_t scan_of(std::uint16_t vk) {
  switch (vk) {
    case os::vk_lshift:
      return 0x2A;
    case os::vk_rshift:
      return 0x36;
    case os::vk_lcontrol:
      return 0x1D;
    case os::vk_pause:
      return 0x45;
    case os::vk_back:
      return 0x0E;
    default:
      return 0x1E;  // the A key
  }
}

// The engine with SingleShift requests answered at once with the attempt, as the executor does; the layout
// switches, last-word and selection conversions asked for are recorded. A selection conversion's copy is
// answered, after the key that asked for it, with nothing selected (unless the test answers it itself).
class SingleShift : public small_model_engine {
 protected:
  void SetUp() override {
    small_model_engine::SetUp();
    answer_singleshift_requests = true;
    // Actions are sorted by their exact type. A selection conversion also sets copy_asked so that
    // at can answer its copy.
    on_action = [this](const Action& action) {
      if (const auto* s = event_core::exact<switch_layout_action>(&action))
        switches.push_back(*s);
      if (const auto* c = event_core::exact<change_last_word_layout>(&action))
        conversions.push_back(*c);
      if (const auto* c = event_core::exact<change_selection_layout>(&action)) {
        ++selections;
        // Kept to check which key the executor releases or resends before it copies.
        selection_keys.push_back(c->key_before);
        copy_asked = true;
      }
    };
  }

  // Turns the SingleShift switch on or off, as the settings do.
  void set_singleshift(bool on) { process(toggle_smarttype_action(std::nullopt, on)); }

  // Sends one key event in the editor at start plus time_ms, in the given layout, and returns
  // whether the engine let it pass.
  bool at(std::int64_t time_ms, std::uint16_t vk, bool down, os::hkl layout = ks::us_english) {
    event_core::key_event event =
        in_editor(key(vk, scan_of(vk), down ? event_core::key_down : event_core::key_up, layout));
    event.timestamp = start + time_ms * ms;
    const bool passed = process(event);
    // std::exchange clears copy_asked even when answer_copies is off, so each copy is answered at
    // most once and only right after its own key.
    if (std::exchange(copy_asked, false) && answer_copies)
      process(nothing_selected_event());
    return passed;
  }

  // Types the text in the US layout, one key event every 10 ms from the given moment.
  void type(const std::u16string& text, std::int64_t from_ms) {
    // from_ms advances 10 ms for every event keys_for yields.
    for (const auto& key : keys_for(text, ks::us_english)) {
      event_core::key_event event = in_editor(key);
      event.timestamp = start + from_ms * ms;
      from_ms += 10;
      process(event);
    }
  }

  std::vector<switch_layout_action> switches;
  std::vector<change_last_word_layout> conversions;
  int selections = 0;
  std::vector<swallowed_key> selection_keys;
  bool copy_asked = false;
  // When false, copies go unanswered and the test sends nothing_selected_event itself.
  bool answer_copies = true;
};

struct press {
  std::int64_t at_ms;
  std::uint16_t vk;
  bool down;
};

struct tap_case {
  const char* name;
  bool singleshift;
  std::vector<press> presses;
  singleshift_state final_state;
  std::size_t switches;
  int selections;
};

TEST_F(SingleShift, ShiftTapMachine) {
  using s = singleshift_state;
  const std::uint16_t ls = os::vk_lshift;
  const std::uint16_t rs = os::vk_rshift;
  const std::uint16_t a = 'A';
  // Shift pressed 50 ms after a key's release (20 to 70) does not switch, while 101 ms after it
  // (20 to 121) does. A second release 700 ms after the first (50 to 750) completes a double tap,
  // while 760 ms (50 to 810) does not. With SingleShift on, a double tap switches once on the
  // first tap and then converts the selection.
  const tap_case cases[] = {
      {"a tap switches", true, {{0, ls, true}, {80, ls, false}}, s::switched, 1, 0},
      {"a tap with SingleShift off", false, {{0, ls, true}, {80, ls, false}}, s::shift_tapped, 0, 0},
      {"a long hold is still a tap", true, {{0, ls, true}, {2000, ls, false}}, s::switched, 1, 0},
      {"Shift 50 ms after a key",
       true,
       {{0, a, true}, {20, a, false}, {70, ls, true}, {150, ls, false}},
       s::idle,
       0,
       0},
      {"Shift 101 ms after a key",
       true,
       {{0, a, true}, {20, a, false}, {121, ls, true}, {150, ls, false}},
       s::switched,
       1,
       0},
      {"Shift held until it repeats",
       true,
       {{0, ls, true}, {500, ls, true}, {600, ls, false}},
       s::idle,
       0,
       0},
      {"Shift with a letter",
       true,
       {{0, ls, true}, {50, a, true}, {60, a, false}, {100, ls, false}},
       s::idle,
       0,
       0},
      {"two different Shifts",
       false,
       {{0, ls, true}, {50, ls, false}, {100, rs, true}, {150, rs, false}},
       s::idle,
       0,
       0},
      {"double tap",
       false,
       {{0, ls, true}, {50, ls, false}, {300, ls, true}, {750, ls, false}},
       s::double_shift,
       0,
       1},
      {"second release 760 ms after the first",
       false,
       {{0, ls, true}, {50, ls, false}, {300, ls, true}, {810, ls, false}},
       s::idle,
       0,
       0},
      {"second press 300 ms after the first release",
       false,
       {{0, ls, true}, {50, ls, false}, {350, ls, true}},
       s::shift_down,
       0,
       0},
      {"a key long after the tap starts a new tap of the same Shift",
       false,
       {{0, ls, true}, {50, ls, false}, {400, a, true}, {450, ls, false}},
       s::shift_tapped,
       0,
       0},
      {"double tap with SingleShift on",
       true,
       {{0, ls, true}, {50, ls, false}, {200, ls, true}, {260, ls, false}},
       s::double_shift,
       1,
       1},
  };
  for (const auto& c : cases) {
    // A fresh engine per case, with the switch and selection counts reset.
    engine = typing_engine();
    switches.clear();
    selections = 0;
    set_singleshift(c.singleshift);
    for (const auto& p : c.presses)
      at(p.at_ms, p.vk, p.down);
    EXPECT_EQ(engine.shift_tap_state(), c.final_state) << c.name;
    EXPECT_EQ(switches.size(), c.switches) << c.name;
    EXPECT_EQ(selections, c.selections) << c.name;
  }
}

TEST_F(SingleShift, TheSwitchFollowsTheNextLayoutAndLeftControlKeepsIt) {
  at(0, os::vk_lshift, true);
  // The tap's release passes through, unlike the swallowed second release of a double tap.
  EXPECT_TRUE(at(50, os::vk_lshift, false)) << "the tap's release passes";
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].from, ks::us_english);
  EXPECT_EQ(switches[0].to, ks::russian);
  // The switch goes from US to the next layout, Russian, and the engine's current layout follows
  // at once.
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::russian);
  EXPECT_EQ(engine.context_machine().state, context_state::idle);

  // Left Ctrl after the switch passes and leaves the state at switched.
  EXPECT_TRUE(at(100, os::vk_lcontrol, true, ks::russian));
  EXPECT_TRUE(at(120, os::vk_lcontrol, false, ks::russian));
  EXPECT_EQ(engine.shift_tap_state(), singleshift_state::switched);

  // A later tap switches again, from Russian to the layout after it, which wraps to US.
  at(1000, os::vk_lshift, true, ks::russian);
  at(1050, os::vk_lshift, false, ks::russian);
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[1].to, ks::us_english) << "the next layout wraps to the first";
}

struct conversion_case {
  const char* name;
  bool singleshift;
  std::u16string typed;
  std::u16string replacement;
  os::hkl from;
  os::hkl to;
};

TEST_F(SingleShift, DoubleShiftConvertsTheWord) {
  // With SingleShift on, the first tap already switched to Russian, so the conversion goes from
  // Russian to Russian. With it off, the conversion itself carries the move from US to Russian.
  const conversion_case cases[] = {
      {"SingleShift off: one action switches", false, u"ghbdtn", u"привет", ks::us_english, ks::russian},
      {"SingleShift on: the tap has switched already", true, u"ghbdtn", u"привет", ks::russian, ks::russian},
  };
  for (const auto& c : cases) {
    engine = typing_engine();
    conversions.clear();
    selection_keys.clear();
    set_singleshift(c.singleshift);
    type(u"ghbdtn", 0);
    // After a SingleShift switch the system reports the new layout with the keys that follow.
    const os::hkl after_tap = c.singleshift ? ks::russian : ks::us_english;
    at(400, os::vk_lshift, true);
    at(450, os::vk_lshift, false);
    at(600, os::vk_lshift, true, after_tap);
    // Cleared before the second release so the check below sees only what that release sent.
    desktop.clear_records();
    EXPECT_FALSE(at(650, os::vk_lshift, false, after_tap)) << c.name << ": the second release is swallowed";
    ASSERT_EQ(conversions.size(), 1u) << c.name;
    EXPECT_EQ(conversions[0].typed, c.typed) << c.name;
    EXPECT_EQ(conversions[0].replacement, c.replacement) << c.name;
    EXPECT_EQ(conversions[0].from, c.from) << c.name;
    EXPECT_EQ(conversions[0].to, c.to) << c.name;
    EXPECT_FALSE(conversions[0].auto_fixed) << c.name;
    EXPECT_TRUE(engine.correction_by_hand().converted()) << c.name;
    EXPECT_EQ(engine.shift_tap_state(), singleshift_state::idle) << c.name;
    EXPECT_EQ(engine.typing().current_source->hkl(), ks::russian) << c.name;

    // The double tap first asks for a selection copy. at answers it with nothing selected, which
    // lets the word convert.
    ASSERT_EQ(selection_keys.size(), 1u) << c.name << ": the selection is copied first";
    EXPECT_EQ(selection_keys[0].vk, os::vk_lshift) << c.name;
    EXPECT_EQ(selection_keys[0].what, swallowed_key::resend::release)
        << c.name << ": the executor releases Shift before the copy";
    EXPECT_EQ(conversions[0].key_before.what, swallowed_key::resend::nothing) << c.name;
    EXPECT_TRUE(desktop.input_batches().empty()) << c.name << ": the engine itself sends nothing";
  }
}

TEST_F(SingleShift, PauseConvertsOnItsRelease) {
  type(u"ghbdtn", 0);
  // Pause's press passes and converts nothing; its release is swallowed and converts ghbdtn into
  // привет.
  EXPECT_TRUE(at(200, os::vk_pause, true));
  EXPECT_TRUE(conversions.empty());
  EXPECT_FALSE(at(250, os::vk_pause, false));
  ASSERT_EQ(conversions.size(), 1u);
  EXPECT_EQ(conversions[0].replacement, u"привет");
}

// The word is converted only when the copy finds nothing selected, and only when nothing came between: a key,
// a click or a focus change drops it, and a selection that was there is converted instead.
TEST_F(SingleShift, TheWordWaitsForTheCopyToFindNothingSelected) {
  answer_copies = false;
  // Index 0 puts nothing in between. The others are a key, a click, a focus change and a selection
  // conversion, and each of these must drop the waiting word.
  const std::function<void()> between[] = {
      [] {},
      [&] { at(300, 'A', true); },
      [&] {
        event_core::mouse_event click;
        click.action = event_core::key_down;
        process(click);
      },
      [&] { process(event_core::hooks::active_app_changed()); },
      [&] {
        selection_converted_event converted;
        process(converted);
      },
  };
  for (std::size_t i = 0; i < std::size(between); ++i) {
    engine = typing_engine();
    conversions.clear();
    type(u"ghbdtn", 0);
    at(200, os::vk_pause, true);
    EXPECT_FALSE(at(250, os::vk_pause, false)) << i;
    EXPECT_TRUE(conversions.empty()) << i << ": nothing before the copy's answer";
    between[i]();
    process(nothing_selected_event());
    // Only with nothing in between does the first answer convert; a second answer finds no word
    // waiting.
    EXPECT_EQ(conversions.size(), i == 0 ? 1u : 0u) << i;
    process(nothing_selected_event());
    EXPECT_EQ(conversions.size(), i == 0 ? 1u : 0u) << i << ": a second answer converts nothing more";
  }
}

TEST_F(SingleShift, AWordClosedByEnterIsOnlyForgotten) {
  type(u"ghbdtn\r", 0);
  // After Enter the word is still held, and the double tap below clears it without converting or
  // copying.
  ASSERT_FALSE(engine.typing().word.empty());
  desktop.clear_records();
  at(400, os::vk_lshift, true);
  at(450, os::vk_lshift, false);
  at(600, os::vk_lshift, true);
  EXPECT_TRUE(at(650, os::vk_lshift, false));
  EXPECT_TRUE(conversions.empty());
  EXPECT_EQ(selections, 0);
  EXPECT_TRUE(engine.typing().word.empty());
  EXPECT_TRUE(desktop.input_batches().empty());
}

TEST_F(SingleShift, NoWordConvertsTheSelection) {
  set_singleshift(false);
  at(0, os::vk_lshift, true);
  at(50, os::vk_lshift, false);
  at(200, os::vk_lshift, true);
  EXPECT_FALSE(at(250, os::vk_lshift, false));
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(engine.shift_tap_state(), singleshift_state::double_shift) << "until the next key event";
}

// Backspace over a word the engine corrected switches back, against a model that knows the pair and nothing
// else.
TEST_F(SingleShift, BackspaceOverACorrectedWordSwitchesBack) {
  // The model knows the pair ru-en and no words.
  load_model({"ru-en"}, {});

  type(u"ghbdtn", 0);
  // The fix is fed back as performed, which marks the word as auto-fixed.
  fix_mistyped_layout_action performed(u"ghbdtn", u"привет", ks::us_english, ks::russian);
  process(performed);
  ASSERT_TRUE(engine.word_fix().auto_fixed());
  // Five Backspaces over привет's six letters leave one. The sixth removes the last letter and
  // switches back from Russian to US.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(at(500 + 20 * i, os::vk_back, true, ks::russian));
    at(510 + 20 * i, os::vk_back, false, ks::russian);
  }
  EXPECT_TRUE(switches.empty()) << "one letter is left";
  EXPECT_TRUE(at(700, os::vk_back, true, ks::russian)) << "the Backspace itself passes";
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].from, ks::russian);
  EXPECT_EQ(switches[0].to, ks::us_english);
  EXPECT_TRUE(engine.correction_by_hand().converted());
  EXPECT_TRUE(engine.correction_by_hand().by_backspace());
  // Switching back hands the word to the by-hand correction and clears the auto-fix mark.
  EXPECT_FALSE(engine.word_fix().auto_fixed());
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::us_english);
  EXPECT_EQ(engine.layout_switched_to()->hkl(), ks::us_english);
}

}  // namespace
