#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::us_english;

// A chat window of another process beside the editor, holding the start of a message with its caret at the
// end and the US layout active; the editor is in front.
class FocusChange : public e2e::program {
 protected:
  void open_chat(installed_first first, const std::u16string& message) {
    install_us_and_russian(first);
    chat = desktop.create_app(u"C:\\Program Files\\Chat\\chat.exe", u"Chat");
    desktop.set_field(chat.window, message);
    desktop.set_thread_layout(chat.thread, us_english);
    desktop.set_foreground(editor.window);
  }

  std::u16string chat_text() const { return desktop.text(chat.window); }

  os::sim::app chat;
};

// Keys typed in the editor, the focus moved by another program (no key, no click), and keys typed after it:
// what each window shows.
struct focus_move {
  const char* name;
  const char* before;
  bool back_to_editor;
  const char* after;
  std::u16string editor_shows;
  std::u16string chat_shows;
};

void PrintTo(const focus_move& m, std::ostream* out) {
  *out << m.name;
}

// Keys typed in the chat start a word of their own there: "gh" and "vbh" are never read together as "прмир".
// When the focus comes back to the editor's caret before any key, the keys after it go on with the word and
// the sentence there, as if the focus had never left.
const focus_move focus_moves[] = {
    {"the chat takes the focus in a word", "gh", false, "vbh ", u"gh", u"Hi Bob, мир "},
    {"the chat takes the focus after a short word", "z ", false, "k.,k. ", u"z ", u"Hi Bob, люблю "},
    {"the chat takes the focus and gives it back in a word", "gh", true, "vbh ", u"прмир ", u"Hi Bob, "},
    {"the chat takes the focus and gives it back after a short word", "z ", true, "k.,k. ", u"я люблю ",
     u"Hi Bob, "},
};

class WordsInAnotherWindow : public FocusChange,
                             public ::testing::WithParamInterface<std::tuple<focus_move, installed_first>> {};

TEST_P(WordsInAnotherWindow, NeverJoinTheWordsBeforeTheMove) {
  const auto& [m, first] = GetParam();
  open_chat(first, u"Hi Bob, ");
  run({}, [&] {
    desktop.type(m.before);
    desktop.advance(200);
    desktop.set_foreground(chat.window);
    desktop.advance(200);
    if (m.back_to_editor) {
      desktop.set_foreground(editor.window);
      desktop.advance(200);
    }
    desktop.type(m.after);
    desktop.advance(300);
    EXPECT_TRUE(text() == m.editor_shows) << "the editor shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_TRUE(chat_text() == m.chat_shows)
        << "the chat shows \"" << base::utf16_to_utf8(chat_text()) << '"';
  });
}

INSTANTIATE_TEST_SUITE_P(Moves,
                         WordsInAnotherWindow,
                         ::testing::Combine(::testing::ValuesIn(focus_moves),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

// Another window takes the focus some time after the key that starts a fix ("ghb" typed, "при" meant), while
// a key typed 15 ms after it waits for the fix: a fix the focus leaves before its keys go out is not made,
// and the key goes out as pressed, into the window that has the focus.
struct move_during_fix {
  std::uint32_t after_ms;
  std::u16string editor_shows;
  std::u16string chat_shows;
  os::hkl editor_layout;
};

void PrintTo(const move_during_fix& m, std::ostream* out) {
  *out << "the focus moved " << m.after_ms << " ms after the key";
}

const move_during_fix moves_during_fix[] = {
    {0, u"ghb", u"Dear Bob, d", us_english},        {5, u"ghb", u"Dear Bob, d", us_english},
    {12, u"ghb", u"Dear Bob, d", us_english},       {30, u"прив", u"Dear Bob, ", e2e::ks::russian},
    {60, u"прив", u"Dear Bob, ", e2e::ks::russian},
};

class AFixWhileTheFocusMoves
    : public FocusChange,
      public ::testing::WithParamInterface<std::tuple<move_during_fix, installed_first>> {};

TEST_P(AFixWhileTheFocusMoves, TypesOnlyIntoTheWindowOfItsWord) {
  const auto& [m, first] = GetParam();
  open_chat(first, u"Dear Bob, ");
  run({}, [&] {
    desktop.type("gh");
    desktop.advance(200);
    desktop.schedule(m.after_ms, [&] { desktop.set_foreground(chat.window); });
    desktop.schedule(15, [&] { desktop.type("d"); });
    desktop.type("b");
    desktop.advance(300);
    EXPECT_TRUE(text() == m.editor_shows) << "the editor shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_TRUE(chat_text() == m.chat_shows)
        << "the chat shows \"" << base::utf16_to_utf8(chat_text()) << '"';
    EXPECT_EQ(layout(), m.editor_layout);
  });
}

INSTANTIATE_TEST_SUITE_P(Moments,
                         AFixWhileTheFocusMoves,
                         ::testing::Combine(::testing::ValuesIn(moves_during_fix),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
