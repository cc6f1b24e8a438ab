#include <string>

#include "base/utf.h"
#include "program.h"

namespace {

using e2e::ks::russian;
using e2e::ks::us_english;

// Sentences typed as a user types them, with the program's own model: the keys (as the US keyboard labels
// them), the layout active when typing begins, what the editor must show and the layout active at the end.
struct sentence {
  const char* keys;
  os::hkl start;
  std::u16string shown;
  os::hkl end;
};

const sentence sentences[] = {
    // English in the US layout: a word before a full stop or a comma, whose key is a Russian letter, stays.
    {"it is light. ", us_english, u"it is light. ", us_english},
    {"I see it. ", us_english, u"I see it. ", us_english},
    {"the text. It is ", us_english, u"the text. It is ", us_english},
    {"light, and ", us_english, u"light, and ", us_english},
    // Russian in the US layout: short words follow the words around them.
    {"ghbdtn d ljv ", us_english, u"привет в дом ", russian},
    {"f reifnm ", us_english, u"а кушать ", russian},
    {"ghbdtn? rfr ltkf? ", us_english, u"привет, как дела, ", russian},
    // Russian in the Russian layout stays, short words and words that read as English too.
    {"d ljv ", russian, u"в дом ", russian},
    {"ghbdtn? rfr ltkf? ", russian, u"привет, как дела, ", russian},
};

class RunningText : public e2e::program {
 protected:
  static const char* language(os::hkl layout) { return layout == russian ? "Russian" : "US"; }
};

TEST_F(RunningText, ComesOutAsMeant) {
  for (const sentence& s : sentences) {
    const std::string name = std::string("\"") + s.keys + "\" from " + language(s.start);
    SetUp();
    desktop.set_thread_layout(editor.thread, s.start);
    run({}, [&] {
      desktop.type(s.keys);
      EXPECT_TRUE(text() == s.shown) << name << " shows \"" << base::utf16_to_utf8(text()) << '"';
      EXPECT_EQ(layout(), s.end) << name << " ends in the " << language(layout()) << " layout";
    });
    TearDown();
  }
}

}  // namespace
