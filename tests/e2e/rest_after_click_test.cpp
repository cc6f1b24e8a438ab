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
    click_in_editor();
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

// A click in an emptied field, as a chat's field after a message is sent, and a sentence typed there in the
// wrong layout: the capture finds the caret at the text's start, so the first word, however short, begins the
// text and is judged as any. The keys are a US keyboard's; the desktop has the US layout and `cyrillic`.
struct first_word {
  os::hkl layout;
  const char* keys;
  std::u16string shown;
  os::hkl cyrillic;
};

void PrintTo(const first_word& w, std::ostream* out) {
  *out << "a click, \"" << w.keys << '"';
}

const first_word first_words[] = {
    {us_english, "z ye;ty ", u"я нужен ", russian},
    {us_english, "yf 5 vtnhjd ", u"на 5 метров ", russian},
    {us_english, "e vtyz tcnm rjn ", u"у меня есть кот ", russian},
    {us_english, "jy ghbitk ", u"он пришел ", russian},
    {us_english, "d 2 rjvyfns ", u"в 2 комнаты ", russian},
    {us_english, "wt ot oj pf ,jdleh ", u"це ще що за бовдур ", ukrainian},
    {us_english, "][ pf,fufnj yfv ", u"їх забагато нам ", ukrainian},
    {us_english, "e ntvyjve yt,s ", u"у темному небі ", ukrainian},
    {russian, "is it ok ", u"is it ok ", russian},
    {ukrainian, "so we go ", u"so we go ", ukrainian},
};

class FirstWordAfterClick : public e2e::program,
                            public ::testing::WithParamInterface<std::tuple<first_word, installed_first>> {};

TEST_P(FirstWordAfterClick, IsJudgedAsAnyAtTheTextsStart) {
  const auto& [w, first] = GetParam();
  install_us_and(w.cyrillic, first);
  desktop.set_thread_layout(editor.thread, w.layout);
  desktop.set_field(editor.window, u"");
  run({}, [&] {
    click_in_editor();
    desktop.type(w.keys);
    desktop.advance(400);
    EXPECT_TRUE(text() == w.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
  });
}

INSTANTIATE_TEST_SUITE_P(EmptiedField,
                         FirstWordAfterClick,
                         ::testing::Combine(::testing::ValuesIn(first_words),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
