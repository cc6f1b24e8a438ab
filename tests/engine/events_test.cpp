/*
 * Tests the event types on their own: how a key event's modifiers become layout keystrokes, which
 * keys break a word, how a window_set orders and compares handles, and how exact picks events by
 * their exact type, along with the defaults the action constructors leave. Nothing here runs the
 * engine or the simulated desktop.
 */
#include "engine/events.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "keyboard/keystroke.h"

namespace {

using event_core::key_event;

// The scan code is fixed, so one table can check both scan_keystroke and vk_keystroke with the
// same modifiers.
key_event key(std::uint32_t vk, std::uint32_t modifiers = 0) {
  key_event event;
  event.vk = vk;
  event.scan_code = 0x1E;
  event.modifiers = modifiers;
  return event;
}

TEST(Events, KeystrokesPutModifiersInLayoutOrder) {
  struct stroke_case {
    std::uint32_t modifiers;
    std::uint32_t layout_modifiers;
    std::uint32_t locks;
  };
  // Shift, Ctrl and Alt become layout modifier bits, Caps Lock goes only into the lock field, and
  // the Windows key is dropped from both.
  const stroke_case cases[] = {
      {0, 0, 0},
      {event_core::modifier_shift, libkeyboard::kbdshift, 0},
      {event_core::modifier_ctrl, libkeyboard::kbdctrl, 0},
      {event_core::modifier_alt, libkeyboard::kbdalt, 0},
      {event_core::modifier_ctrl | event_core::modifier_alt, libkeyboard::kbdctrl | libkeyboard::kbdalt, 0},
      {event_core::modifier_caps_lock | event_core::modifier_shift, libkeyboard::kbdshift,
       libkeyboard::lock_caps},
      {event_core::modifier_win, 0, 0},
  };
  for (const auto& c : cases) {
    const key_event event = key('A', c.modifiers);
    EXPECT_EQ(event.scan_keystroke(), (libkeyboard::keystroke{0x1E, c.layout_modifiers, c.locks}))
        << c.modifiers;
    EXPECT_EQ(event.vk_keystroke(), (libkeyboard::keystroke{'A', c.layout_modifiers, c.locks}))
        << c.modifiers;
  }
}

TEST(Events, BreakingKeys) {
  struct break_case {
    std::uint32_t vk;
    std::uint32_t modifiers;
    bool breaks;
  };
  // A plain letter breaks only with Ctrl, Alt or Windows held, never with Shift or Caps Lock
  // alone; in the last four cases, three keys given a modifier flag do not break and the last one
  // does.
  const break_case cases[] = {
      {0x21, 0, true},
      {0x28, 0, true},
      {0x2A, 0, true},
      {0x2D, 0, true},
      {0x2E, 0, true},
      {0x5B, 0, true},
      {0x5C, 0, true},
      {0x90, 0, true},
      {0x91, 0, true},
      {0x20, 0, false},
      {0x08, 0, false},
      {0x0D, 0, false},
      {'A', 0, false},
      {'A', event_core::modifier_shift, false},
      {'A', event_core::modifier_caps_lock, false},
      {'A', event_core::modifier_ctrl, true},
      {'A', event_core::modifier_alt, true},
      {'A', event_core::modifier_win, true},
      {'A', event_core::modifier_ctrl | event_core::modifier_alt, true},
      {0xA2, event_core::modifier_ctrl, false},
      {0xA5, event_core::modifier_alt, false},
      {0x11, event_core::modifier_ctrl, false},
      {0xA4, event_core::modifier_ctrl, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(key(c.vk, c.modifiers).is_breaking_key(), c.breaks) << std::hex << c.vk << " " << c.modifiers;
}

TEST(Events, FocusWindowSetKeepsOrderAndDropsNull) {
  event_core::window_set set;
  // A null handle and a repeated handle are both ignored, giving a size of 2 with the first handle
  // added first.
  set.add(os::hwnd(3));
  set.add(os::hwnd());
  set.add(os::hwnd(1));
  set.add(os::hwnd(3));
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(*set.begin(), os::hwnd(3));

  event_core::window_set reversed;
  reversed.add(os::hwnd(1));
  reversed.add(os::hwnd(3));
  // Equality ignores the order of adding: the same two handles compare equal, and a third one
  // makes the sets differ.
  EXPECT_EQ(set, reversed);
  reversed.add(os::hwnd(4));
  EXPECT_NE(set, reversed);
}

TEST(Events, SelectionByExactType) {
  const fix_mistyped_layout_action fix(u"ghbdtn", u"привет", os::hkl(0x04090409), os::hkl(0x04190419));
  const event_core::Event* event = &fix;
  // exact returns a pointer only for the event's exact type, and null for any other action or for
  // a key event.
  EXPECT_NE(event_core::exact<fix_mistyped_layout_action>(event), nullptr);
  EXPECT_EQ(event_core::exact<change_last_word_layout>(event), nullptr);
  EXPECT_EQ(event_core::exact<event_core::key_event>(event), nullptr);
  // A fix built from just its texts and layouts has kind 0 and is not a phrase.
  EXPECT_EQ(fix.kind, 0);
  EXPECT_FALSE(fix.phrase);

  const toggle_smarttype_action toggle(std::nullopt, true);
  EXPECT_FALSE(toggle.auto_switching.has_value());
  EXPECT_EQ(toggle.singleshift, true);

  const event_core::context::clipboard_changed_event changed(u"text", std::nullopt);
  EXPECT_EQ(changed.text, u"text");
  event_core::key_event held;
  held.vk = 'X';
  const event_core::context::restore_cursor_action restore({held}, true);
  EXPECT_TRUE(restore.select_back);
  ASSERT_EQ(restore.keys.size(), 1u);
  EXPECT_EQ(restore.keys[0].vk, static_cast<std::uint32_t>('X'));
  // A restore_cursor_action built without a source event has a null from.
  EXPECT_EQ(restore.from, nullptr);
}

}  // namespace
