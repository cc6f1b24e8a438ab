#include <ostream>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::ukrainian;
using e2e::ks::us_english;

// Keys typed in the editor, another window taking the focus with no key and no click (a notification, a
// dialog that closes) and giving it back some time later, and the rest of the keys: what the editor shows and
// its layout at the end. The desktop has the US layout and `cyrillic`.
struct focus_return {
  const char* before;
  const char* after;
  os::hkl start;
  std::u16string shown;
  os::hkl end;
  os::hkl cyrillic;
};

void PrintTo(const focus_return& f, std::ostream* out) {
  *out << '"' << f.before << "\" away, \"" << f.after << '"';
}

// The word and its layout are taken up again where the focus came back to the caret it left.
const focus_return returns_to_the_caret[] = {
    // Typed in the wrong layout: the word is judged whole.
    {"gh", "bdtn ", us_english, u"привет ", russian, russian},
    {"ghbd", "tn ", us_english, u"привет ", russian, russian},
    {"ghbdtn vb", "h ", us_english, u"привет мир ", russian, russian},
    {"gh", "bdsn ", us_english, u"привіт ", ukrainian, ukrainian},
    {"ghbdsn cd", "sn ", us_english, u"привіт світ ", ukrainian, ukrainian},
    {"he", "llo ", russian, u"hello ", us_english, russian},
    {"he", "llo ", ukrainian, u"hello ", us_english, ukrainian},
    // Typed right: the rest stays in the word's layout.
    {"ghbdtn vb", "h ", russian, u"привет мир ", russian, russian},
    {"ghbdtn ujhj", "l ", russian, u"привет город ", russian, russian},
    {"ghbdsn cds", "n ", ukrainian, u"привіт світ ", ukrainian, ukrainian},
    {"vjdf hj,j", "nf ", ukrainian, u"мова робота ", ukrainian, ukrainian},
    {"hello wor", "ld ", us_english, u"hello world ", us_english, russian},
    {"good hous", "e ", us_english, u"good house ", us_english, ukrainian},
};

// Where the application shows no caret the system knows of, the return cannot be told from a move: the
// word's first part stands as typed and its rest is never switched alone.
const focus_return returns_to_no_known_caret[] = {
    {"gh", "bdtn ", us_english, u"ghbdtn ", us_english, russian},
    {"gh", "bdsn ", us_english, u"ghbdsn ", us_english, ukrainian},
    {"ghbdtn vb", "h ", russian, u"привет мир ", russian, russian},
    {"ghbdsn cds", "n ", ukrainian, u"привіт світ ", ukrainian, ukrainian},
    {"hello wor", "ld ", us_english, u"hello world ", us_english, russian},
};

struct away_time {
  std::uint32_t ms;
};

void PrintTo(const away_time& a, std::ostream* out) {
  *out << "away " << a.ms << " ms";
}

const away_time away_times[] = {{50}, {2000}};

class FocusReturn
    : public e2e::program,
      public ::testing::WithParamInterface<std::tuple<focus_return, away_time, installed_first>> {
 protected:
  // Types the case with a notice window of another process taking the focus between its two parts.
  void type_with_focus_away(bool caret_known) {
    const auto& [f, away, first] = GetParam();
    install_us_and(f.cyrillic, first);
    desktop.set_thread_layout(editor.thread, f.start);
    const os::sim::app notice = desktop.create_app(u"C:\\Program Files\\Notes\\notice.exe", u"Notice");
    desktop.set_foreground(editor.window);
    if (!caret_known) {
      os::gui_thread_info info;
      info.active = info.focus = editor.window;
      desktop.set_gui_thread_info(editor.thread, info);
    }
    run({}, [&] {
      desktop.type(f.before);
      desktop.advance(200);
      desktop.set_foreground(notice.window);
      desktop.advance(away.ms);
      desktop.set_foreground(editor.window);
      desktop.advance(100);
      desktop.type(f.after);
      desktop.advance(300);
      EXPECT_TRUE(text() == f.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
      EXPECT_EQ(layout(), f.end);
    });
  }
};

class FocusReturnToTheCaret : public FocusReturn {};
class FocusReturnToNoKnownCaret : public FocusReturn {};

TEST_P(FocusReturnToTheCaret, TakesTheWordUpAgain) {
  type_with_focus_away(true);
}

TEST_P(FocusReturnToNoKnownCaret, LeavesTheRestWithItsStart) {
  type_with_focus_away(false);
}

INSTANTIATE_TEST_SUITE_P(Words,
                         FocusReturnToTheCaret,
                         ::testing::Combine(::testing::ValuesIn(returns_to_the_caret),
                                            ::testing::ValuesIn(away_times),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

INSTANTIATE_TEST_SUITE_P(Words,
                         FocusReturnToNoKnownCaret,
                         ::testing::Combine(::testing::ValuesIn(returns_to_no_known_caret),
                                            ::testing::ValuesIn(away_times),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
