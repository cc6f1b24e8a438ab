#include <string>
#include <tuple>
#include <vector>

#include "base/utf.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;

// Esc between pieces of text typed in the US layout (as users press it to close an autocomplete list): it
// types nothing, so it joins no words, the word after it is judged on its own, and no fix erases a character
// for it.
struct escaped_text {
  std::u16string before;  // the editor's text first
  std::vector<const char*> pieces;
  std::u16string shown;
};

void PrintTo(const escaped_text& t, std::ostream* out) {
  for (const char* piece : t.pieces)
    *out << '"' << piece << "\" ";
}

const escaped_text texts[] = {
    {u"Dear Bob,", {" hello ", "ghbdtn vbh "}, u"Dear Bob, hello привет мир "},
    {u"", {"ok ", "ntcn "}, u"ok тест "},
    {u"", {"yes ", "ntcn "}, u"yes тест "},
    {u"Dear Bob,", {" ghb", "dtn vbh "}, u"Dear Bob, привет мир "},
};

class ControlCharacter : public e2e::program,
                         public ::testing::WithParamInterface<std::tuple<escaped_text, installed_first>> {};

TEST_P(ControlCharacter, EscAddsNothingToTheWord) {
  const auto& [t, first] = GetParam();
  install_us_and_russian(first);
  desktop.set_field(editor.window, t.before);
  run({}, [&] {
    for (std::size_t i = 0; i < t.pieces.size(); ++i) {
      if (i > 0)
        desktop.press(os::vk_escape);
      desktop.type(t.pieces[i]);
    }
    desktop.advance(300);
    EXPECT_TRUE(text() == t.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), russian);
  });
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         ControlCharacter,
                         ::testing::Combine(::testing::ValuesIn(texts),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
