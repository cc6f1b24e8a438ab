#include "os/keys.h"
#include "os/sim/typist.h"
#include "program.h"

namespace {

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

TEST_F(ContextCapture, KeysTypedDuringTheCaptureAreHeldBackAndTypedAgain) {
  run({}, [&] {
    move_caret_after_greeting();
    desktop.type("vbh");
    EXPECT_EQ(text(), u"привет ") << "held back while the capture runs";
    desktop.advance(400);
    EXPECT_EQ(text(), u"привет мир");
    EXPECT_EQ(layout(), russian);
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
    desktop.type(" ");
    EXPECT_EQ(text(), u"привет мир ");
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

}  // namespace
