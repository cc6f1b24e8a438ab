#include <ostream>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::ukrainian;
using e2e::ks::us_english;

// The first letters of a word typed in the wrong layout, which the program fixes while the word is typed;
// Ctrl+Z, which the editor answers as Windows' edit control does (the letters erased by the fix come back in
// place of those typed since); the rest of the word as the user types it on from there. The desktop has the
// US layout and `cyrillic`.
struct undone_fix {
  const char* before;
  os::hkl start;
  std::u16string fixed;
  std::u16string undone;
  const char* rest;
  std::u16string shown;
  os::hkl end;
  os::hkl cyrillic;
};

void PrintTo(const undone_fix& u, std::ostream* out) {
  *out << '"' << u.before << "\" Ctrl+Z \"" << u.rest << '"';
}

// After the undo the word is what the user typed, in the layout it was typed in: its rest follows it there.
// Ctrl+Z at the third, fourth and fifth letter of words fixed at their third.
const undone_fix undone_fixes[] = {
    {"ghb", us_english, u"при", u"ghb", "dtn ", u"ghbdtn ", us_english, russian},
    {"ghbd", us_english, u"прив", u"ghb", "dtn ", u"ghbdtn ", us_english, russian},
    {"ghbdt", us_english, u"приве", u"ghb", "dtn ", u"ghbdtn ", us_english, russian},
    {"ghb", us_english, u"при", u"ghb", "dsn ", u"ghbdsn ", us_english, ukrainian},
    {"ghbd", us_english, u"прив", u"ghb", "dsn ", u"ghbdsn ", us_english, ukrainian},
    {"ghbds", us_english, u"приві", u"ghb", "dsn ", u"ghbdsn ", us_english, ukrainian},
    {"vjc", us_english, u"мос", u"vjc", "rdf ", u"vjcrdf ", us_english, russian},
    {"vjcr", us_english, u"моск", u"vjc", "rdf ", u"vjcrdf ", us_english, russian},
    {"vjcrd", us_english, u"москв", u"vjc", "rdf ", u"vjcrdf ", us_english, ukrainian},
    {"wor", russian, u"wor", u"цщк", "ld ", u"цщкдв ", russian, russian},
    {"wor", ukrainian, u"wor", u"цщк", "ld ", u"цщкдв ", ukrainian, ukrainian},
};

class UndoByCtrlZ : public e2e::program,
                    public ::testing::WithParamInterface<std::tuple<undone_fix, installed_first>> {};

TEST_P(UndoByCtrlZ, LeavesTheWordInTheLayoutItWasTypedIn) {
  const auto& [u, first] = GetParam();
  install_us_and(u.cyrillic, first);
  desktop.set_thread_layout(editor.thread, u.start);
  run({}, [&] {
    desktop.type(u.before);
    desktop.advance(200);
    ASSERT_TRUE(text() == u.fixed) << "the fix shows \"" << base::utf16_to_utf8(text()) << '"';
    desktop.key_down(os::vk_lcontrol);
    desktop.press('Z');
    desktop.key_up(os::vk_lcontrol);
    desktop.advance(200);
    ASSERT_TRUE(text() == u.undone) << "the undo shows \"" << base::utf16_to_utf8(text()) << '"';
    desktop.type(u.rest);
    desktop.advance(300);
    EXPECT_TRUE(text() == u.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), u.end);
  });
}

INSTANTIATE_TEST_SUITE_P(Words,
                         UndoByCtrlZ,
                         ::testing::Combine(::testing::ValuesIn(undone_fixes),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
