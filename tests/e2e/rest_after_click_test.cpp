#include <ostream>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "os/messages.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::ukrainian;
using e2e::ks::us_english;

// The start of a word in the editor, typed in `layout`; a click at its end, while another program keeps the
// clipboard open so that the context capture cannot read the text before the caret; the last one or two
// letters of the word. The desktop has the US layout and `cyrillic`.
struct rest {
  std::u16string start;
  os::hkl layout;
  const char* keys;
  std::u16string shown;
  os::hkl cyrillic;
};

void PrintTo(const rest& r, std::ostream* out) {
  *out << '"' << base::utf16_to_utf8(r.start) << "\", a click, \"" << r.keys << '"';
}

// A rest that short, read alone, is never switched.
const rest rests[] = {
    {u"вот ми", russian, "h ", u"вот мир ", russian},   {u"сто", russian, "k ", u"стол ", russian},
    {u"жизн", russian, "m ", u"жизнь ", russian},       {u"гор", russian, "jl ", u"город ", russian},
    {u"кни", russian, "uf ", u"книга ", russian},       {u"міс", ukrainian, "nj ", u"місто ", ukrainian},
    {u"люди", ukrainian, "yf ", u"людина ", ukrainian}, {u"дру", ukrainian, "u ", u"друг ", ukrainian},
    {u"hous", us_english, "e ", u"house ", russian},    {u"wor", us_english, "ld ", u"world ", ukrainian},
};

class RestAfterClick : public e2e::program,
                       public ::testing::WithParamInterface<std::tuple<rest, installed_first>> {};

TEST_P(RestAfterClick, StaysInItsLayoutWhenTheTextBeforeIsUnread) {
  const auto& [r, first] = GetParam();
  install_us_and(r.cyrillic, first);
  desktop.set_thread_layout(editor.thread, r.layout);
  desktop.set_field(editor.window, r.start);
  run({}, [&] {
    desktop.hold_clipboard(true);
    desktop.mouse(os::wm_lbuttondown, 10, 10);
    desktop.mouse(os::wm_lbuttonup, 10, 10);
    desktop.type(r.keys);
    desktop.advance(400);
    EXPECT_TRUE(text() == r.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), r.layout);
    desktop.hold_clipboard(false);
  });
}

INSTANTIATE_TEST_SUITE_P(Rests,
                         RestAfterClick,
                         ::testing::Combine(::testing::ValuesIn(rests),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
