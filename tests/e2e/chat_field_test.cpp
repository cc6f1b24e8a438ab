#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/utf.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::ukrainian;
using e2e::ks::us_english;

// A messenger's field, which Enter sends and empties: a message typed in the wrong layout and fixed, Enter,
// perhaps Backspace in the emptied field, and the next message, typed in the layout the fix left. The desktop
// has the US layout and `cyrillic`.
struct chat {
  const char* first_keys;
  std::u16string first_sent;
  bool backspace;
  const char* next_keys;
  std::u16string shown;
  os::hkl end;
  os::hkl cyrillic;
};

void PrintTo(const chat& c, std::ostream* out) {
  *out << '"' << c.first_keys << "\", Enter, " << (c.backspace ? "Backspace, " : "") << '"' << c.next_keys
       << '"';
}

// Backspace into an empty field erases nothing: the fix of the message sent is not undone, and the next
// message is judged as any.
const chat chats[] = {
    {"ghbdtn", u"привет", true, "hello ", u"hello ", us_english, russian},
    {"ghbdtn", u"привет", false, "hello ", u"hello ", us_english, russian},
    {"ghbdsn", u"привіт", true, "hello ", u"hello ", us_english, ukrainian},
    {"ghbdsn", u"привіт", false, "hello ", u"hello ", us_english, ukrainian},
    {"ghbdtn vbh", u"привет мир", true, "thanks ", u"thanks ", us_english, russian},
    {"ghbdtn vbh", u"привет мир", false, "thanks ", u"thanks ", us_english, russian},
    {"ltkf", u"дела", true, "good ", u"good ", us_english, russian},
    {"ltkf", u"дела", false, "good ", u"good ", us_english, russian},
    {"ghbdsn", u"привіт", true, "world ", u"world ", us_english, ukrainian},
};

class ChatField : public e2e::program,
                  public ::testing::WithParamInterface<std::tuple<chat, installed_first>> {};

TEST_P(ChatField, BackspaceInTheEmptyFieldUndoesNoFix) {
  const auto& [c, first] = GetParam();
  install_us_and(c.cyrillic, first);
  desktop.set_sends_on_enter(editor.window);
  run({}, [&] {
    desktop.type(c.first_keys);
    desktop.advance(200);
    desktop.press(os::vk_return);
    desktop.advance(200);
    ASSERT_EQ(desktop.sent_messages(editor.window), std::vector<std::u16string>{c.first_sent});
    ASSERT_EQ(layout(), c.cyrillic);
    if (c.backspace) {
      desktop.press(os::vk_back);
      desktop.advance(200);
    }
    desktop.type(c.next_keys);
    desktop.advance(300);
    EXPECT_TRUE(text() == c.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), c.end);
  });
}

INSTANTIATE_TEST_SUITE_P(Messages,
                         ChatField,
                         ::testing::Combine(::testing::ValuesIn(chats),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
