#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "os/keys.h"
#include "os/sim/typist.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::us_english;

class ContextCapture : public e2e::program {
 protected:
  // "привет " in the editor, typed in the Russian layout, the caret moved away and back.
  void move_caret_after_greeting() {
    desktop.set_field(editor.window, u"привет ");
    desktop.set_thread_layout(editor.thread, russian);
    desktop.set_clipboard_text(u"the user's text");
    desktop.advance(200);
    desktop.press(os::vk_left);
    desktop.press(os::vk_right);
  }
};

TEST_F(ContextCapture, KeysTypedDuringTheCaptureAreHeldBackAndPressedAgain) {
  run({}, [&] {
    move_caret_after_greeting();
    desktop.type("vbh");
    EXPECT_EQ(text(), u"привет ") << "held back while the capture runs";
    desktop.advance(400);
    EXPECT_EQ(text(), u"привет мир");
    for (const auto& batch : desktop.input_batches())
      for (const auto& input : batch.inputs)
        EXPECT_EQ(input.flags & os::keyeventf_unicode, 0u) << "the keys go out as keys, not as text";
    EXPECT_EQ(layout(), russian);
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
    desktop.type(" ");
    EXPECT_EQ(text(), u"привет мир ");
  });
}

// The letter before the cursor is Russian, the layout English: the layout is switched before the held keys
// go out, so they type Russian.
TEST_F(ContextCapture, HeldKeysAreTypedInTheLayoutOfTheTextBeforeTheCursor) {
  run({}, [&] {
    desktop.set_field(editor.window, u"ghbdtn vb");
    desktop.set_thread_layout(editor.thread, us_english);
    desktop.advance(200);
    desktop.press(os::vk_left);
    desktop.press(os::vk_right);
    desktop.type("h ");
    desktop.advance(400);
    EXPECT_EQ(text(), u"ghbdtn vbh ") << "English before the cursor";
  });
  run({}, [&] {
    desktop.set_field(editor.window, u"привет ми");
    desktop.advance(200);
    desktop.press(os::vk_left);
    desktop.press(os::vk_right);
    desktop.type("h ");
    desktop.advance(400);
    EXPECT_EQ(text(), u"привет мир ");
    EXPECT_EQ(layout(), russian);
  });
}

TEST_F(ContextCapture, KeysPressedBeforeTheLastOneIsReleasedAreHeldBackToo) {
  run({}, [&] {
    move_caret_after_greeting();
    os::sim::type_keys(desktop, os::sim::us_keys("vbh"), os::sim::rollover_pace(1));
    desktop.advance(400);
    EXPECT_EQ(text(), u"привет мир");
    desktop.type(" ");
    EXPECT_EQ(text(), u"привет мир ");
  });
}

TEST_F(ContextCapture, ASelectionIsNotOverwrittenWhenTheCopyTimesOut) {
  run({}, [&] {
    desktop.set_copy_delay(editor.window, 1000);
    move_caret_after_greeting();
    desktop.type("vbh");
    desktop.advance(400);
    EXPECT_EQ(text(), u"привет мир") << "the space Shift+Left selected is kept";
    EXPECT_EQ(desktop.field(editor.window).caret, 10u);
    desktop.advance(1000);
  });
}

// The editor answers the context copy only after the program stopped waiting and put the user's text back:
// that late answer is undone, however late it comes within 5 s.
TEST_F(ContextCapture, ALateAnswerToTheCopyDoesNotReplaceTheUsersText) {
  for (const std::uint32_t delay : {300u, 1000u, 4500u}) {
    SCOPED_TRACE(delay);
    run({}, [&] {
      desktop.set_copy_delay(editor.window, delay);
      move_caret_after_greeting();
      desktop.type("vbh");
      desktop.advance(400);
      EXPECT_EQ(text(), u"привет мир");
      desktop.advance(delay);
      EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
    });
  }
}

// What the user copies after the program stopped waiting stays on the clipboard, though the editor's late
// answer comes between.
TEST_F(ContextCapture, TheUsersOwnCopyAfterTheWaitIsKept) {
  run({}, [&] {
    desktop.set_copy_delay(editor.window, 1000);
    move_caret_after_greeting();
    desktop.type("vbh");
    desktop.advance(400);
    desktop.key_down(os::vk_lshift);
    desktop.press(os::vk_left);
    desktop.press(os::vk_left);
    desktop.key_up(os::vk_lshift);
    desktop.key_down(os::vk_lcontrol);
    desktop.press('C');
    desktop.key_up(os::vk_lcontrol);
    desktop.advance(2000);
    EXPECT_EQ(desktop.clipboard_text(), u"ир");
  });
}

// After the late answer to the context copy is undone, nothing more of the editor's is taken for one: the
// selection check before it found nothing selected, so the editor has nothing to answer it with, and what
// the user copies there through a menu (the Apps key, no modifier) stays.
TEST_F(ContextCapture, TheUsersCopyByMenuAfterTheLateAnswerIsKept) {
  run({}, [&] {
    desktop.set_copy_delay(editor.window, 1000);
    move_caret_after_greeting();
    desktop.type("vbh");
    desktop.advance(1400);
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
    desktop.press(os::vk_apps);
    desktop.copy_by_application(editor.window, u"copied by a menu");
    desktop.advance(100);
    EXPECT_EQ(desktop.clipboard_text(), u"copied by a menu");
  });
}

// Another program's change is left alone after a copy the editor answered in time, and 5 s after one it
// answered late.
TEST_F(ContextCapture, AChangeByAnotherProgramIsLeftAlone) {
  const struct {
    std::uint32_t copy_delay;
    std::uint32_t change_after;
  } cases[] = {{0, 100}, {1000, 6000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copy_delay);
    run({}, [&] {
      desktop.set_copy_delay(editor.window, c.copy_delay);
      move_caret_after_greeting();
      desktop.type("vbh");
      desktop.advance(c.change_after);
      EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
      desktop.set_clipboard_text(u"another program's text");
      desktop.advance(100);
      EXPECT_EQ(desktop.clipboard_text(), u"another program's text");
    });
  }
}

TEST_F(ContextCapture, AClipboardThatCannotBeReadIsLeftAlone) {
  run({}, [&] {
    move_caret_after_greeting();
    desktop.hold_clipboard(true);
    desktop.schedule(50, [&] { desktop.hold_clipboard(false); });
    desktop.type("vbh");
    desktop.advance(400);
    EXPECT_EQ(text(), u"привет мир");
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
  });
}

TEST_F(ContextCapture, APasswordAfterTabNeverReachesTheClipboard) {
  run({}, [&] {
    desktop.set_clipboard_text(u"the user's text");
    const auto sequence = desktop.clipboard_sequence();
    desktop.press(os::vk_tab);
    desktop.type("Xk9$mQ2#vLp ");
    EXPECT_EQ(text(), u"\tXk9$mQ2#vLp ") << "typed in its own layout: left alone";
    EXPECT_EQ(layout(), us_english);

    desktop.set_thread_layout(editor.thread, russian);
    desktop.press(os::vk_tab);
    desktop.type("Xk9$mQ2#vLp ");
    EXPECT_EQ(text(), u"\tXk9$mQ2#vLp \tXk9$mQ2#vLp ") << "typed in the other layout: retyped in its own";
    EXPECT_EQ(layout(), us_english);
    EXPECT_EQ(desktop.clipboard_sequence(), sequence);
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
  });
}

// Text typed in one layout, Left, a letter that the capture holds back, a key, and more text.
struct edit_script {
  const char* language;
  os::hkl layout;
  const char* text;  // typed before Left, as the US keyboard labels the keys
  const char* letter;
  const char* after;  // typed after the key
};

const edit_script english{"English", us_english, "I sed", "n", " it"};
const edit_script russian_text{"Russian", russian, "vbh ljv", "k", " jy"};

// A key pressed soon after the letter that a capture holds back: held too, it goes out after the letter as
// the key it was, so the editor shows what the same keys give with no program running.
struct key_after_letter {
  const char* name;
  std::uint16_t vk;
  const edit_script* script;
  std::u16string shown;
  std::size_t caret;
};

void PrintTo(const key_after_letter& k, std::ostream* out) {
  *out << k.name << " in " << k.script->language;
}

const key_after_letter keys_after_letter[] = {
    {"Home", os::vk_home, &english, u" itI send", 3},
    {"End", os::vk_end, &english, u"I send it", 9},
    {"Left", os::vk_left, &english, u"I se itnd", 7},
    {"Right", os::vk_right, &english, u"I send it", 9},
    {"Backspace", os::vk_back, &english, u"I se itd", 7},
    {"Enter", os::vk_return, &english, u"I sen\n itd", 9},
    {"Delete", os::vk_delete, &english, u"I sen it", 8},
    {"Home", os::vk_home, &russian_text, u" онмир долм", 3},
    {"End", os::vk_end, &russian_text, u"мир долм он", 11},
    {"Left", os::vk_left, &russian_text, u"мир до онлм", 9},
    {"Right", os::vk_right, &russian_text, u"мир долм он", 11},
    {"Backspace", os::vk_back, &russian_text, u"мир до онм", 9},
    {"Enter", os::vk_return, &russian_text, u"мир дол\n онм", 11},
    {"Delete", os::vk_delete, &russian_text, u"мир дол он", 10},
};

// Milliseconds between the letter and the key, and how late the editor answers a copy.
using key_delay = std::uint32_t;
using copy_delay = std::uint32_t;

// An edit in the editor, with a capture between: the editor shows `shown`, the caret at `caret` and nothing
// selected, and the user's text is back on the clipboard.
class EditWithACapture : public e2e::program {
 protected:
  void expect_edited(const std::u16string& shown, std::size_t caret) {
    EXPECT_TRUE(text() == shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(desktop.field(editor.window).caret, caret);
    EXPECT_EQ(desktop.field(editor.window).anchor, caret) << "nothing is left selected";
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
  }
};

class KeysAfterAHeldLetter : public EditWithACapture,
                             public ::testing::WithParamInterface<
                                 std::tuple<key_after_letter, key_delay, copy_delay, installed_first>> {};

TEST_P(KeysAfterAHeldLetter, GoOutAfterItAsPressed) {
  const auto& [k, key_ms, copy_ms, first] = GetParam();
  install_us_and_russian(first);
  desktop.set_thread_layout(editor.thread, k.script->layout);
  desktop.set_copy_delay(editor.window, copy_ms);
  desktop.set_clipboard_text(u"the user's text");
  run({}, [&] {
    desktop.type(k.script->text);
    desktop.advance(200);
    desktop.press(os::vk_left);
    desktop.type(k.script->letter);
    desktop.advance(key_ms);
    desktop.press(k.vk);
    desktop.type(k.script->after);
    desktop.advance(600);
    expect_edited(k.shown, k.caret);
  });
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         KeysAfterAHeldLetter,
                         ::testing::Combine(::testing::ValuesIn(keys_after_letter),
                                            ::testing::Values(0u, 10u, 30u, 60u, 120u),
                                            ::testing::Values(0u, 60u),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

// The caret brought to the start of the text or of a line, and a letter typed there: the capture's Shift+Left
// selects nothing at the text's start, and nothing the user typed is taken for its selection.
struct letter_at_a_start {
  const char* name;
  std::u16string text;  // the field's text, the caret at its end
  os::hkl layout;
  std::function<void(os::sim::world&)> move;
  const char* letter;  // as the US keyboard labels the keys
  std::u16string shown;
  std::size_t caret;
};

void PrintTo(const letter_at_a_start& l, std::ostream* out) {
  *out << l.name;
}

void press_times(os::sim::world& desktop, std::uint16_t vk, int times) {
  for (int i = 0; i < times; ++i)
    desktop.press(vk);
}

// The caret after the character at `at` - 1, which Backspace erases.
void backspace_after(os::sim::world& desktop, const std::u16string& text, std::size_t at) {
  desktop.set_field(desktop.foreground(), text, at, at);
  desktop.press(os::vk_back);
}

void left_then_home(os::sim::world& desktop) {
  desktop.press(os::vk_left);
  desktop.press(os::vk_home);
}

// Five Lefts to the start of "Hello", then Delete: its first letter is gone.
void left_then_delete(os::sim::world& desktop) {
  press_times(desktop, os::vk_left, 5);
  desktop.press(os::vk_delete);
}

void held_left(os::sim::world& desktop) {
  desktop.key_down(os::vk_left);
  desktop.advance(1200);
  desktop.key_up(os::vk_left);
}

const letter_at_a_start letters_at_a_start[] = {
    {"Left to the text's start", u"hello", us_english, [](auto& d) { press_times(d, os::vk_left, 5); }, "x",
     u"xhello", 1},
    {"Left to the text's start, a capital", u"hello", us_english,
     [](auto& d) { press_times(d, os::vk_left, 5); }, "X", u"Xhello", 1},
    {"Left to the text's start, Russian", u"мир", russian, [](auto& d) { press_times(d, os::vk_left, 3); },
     "d", u"вмир", 1},
    {"a held Left to the text's start", u"hello", us_english, held_left, "x", u"xhello", 1},
    {"Home to the text's start", u"hello", us_english, left_then_home, "x", u"xhello", 1},
    {"Delete at the text's start", u"Hello", us_english, left_then_delete, "h", u"hello", 1},
    {"Backspace to the text's start", u"ahello", us_english,
     [](auto& d) { backspace_after(d, u"ahello", 1); }, "x", u"xhello", 1},
    {"Left to a line's start", u"one\nhello", us_english, [](auto& d) { press_times(d, os::vk_left, 5); },
     "x", u"one\nxhello", 5},
    {"Left to a line's start, a capital", u"one\nhello", us_english,
     [](auto& d) { press_times(d, os::vk_left, 5); }, "X", u"one\nXhello", 5},
    {"Home to a line's start", u"one\nhello", us_english, left_then_home, "x", u"one\nxhello", 5},
    {"Delete at a line's start", u"one\nHello", us_english, left_then_delete, "h", u"one\nhello", 5},
    {"Backspace to a line's start", u"one\nahello", us_english,
     [](auto& d) { backspace_after(d, u"one\nahello", 5); }, "x", u"one\nxhello", 5},
};

class LetterAtAStart
    : public EditWithACapture,
      public ::testing::WithParamInterface<std::tuple<letter_at_a_start, copy_delay, installed_first>> {};

TEST_P(LetterAtAStart, TakesNoCharacterTheUserTyped) {
  const auto& [l, copy_ms, first] = GetParam();
  install_us_and_russian(first);
  desktop.set_thread_layout(editor.thread, l.layout);
  desktop.set_copy_delay(editor.window, copy_ms);
  desktop.set_clipboard_text(u"the user's text");
  run({true, false}, [&] {
    desktop.set_field(editor.window, l.text);
    desktop.advance(200);
    l.move(desktop);
    desktop.type(l.letter);
    desktop.advance(600);
    expect_edited(l.shown, l.caret);
  });
}

INSTANTIATE_TEST_SUITE_P(Starts,
                         LetterAtAStart,
                         ::testing::Combine(::testing::ValuesIn(letters_at_a_start),
                                            ::testing::Values(0u, 60u),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
