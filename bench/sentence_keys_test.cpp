/*
 * Tests for sentence_keys.h on a fresh US and Russian desktop. They check how keys_for_line folds
 * blanks and replaces marks, which lines it leaves out, how one set of keys reads on each layout
 * through text_on, and which marks chat_line keeps inside words.
 */
#include "sentence_keys.h"

#include <gtest/gtest.h>

#include "us_russian_fixture.h"

namespace {

using sentence_keys = us_russian_fixture;

TEST_F(sentence_keys, a_line_is_typed_on_its_layouts_keys_with_shift_for_capitals_and_marks) {
  const auto typed = keys_for_line(*ru, u"Привет, мир!");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text, u"Привет, мир!");
  // The Russian comma is a shifted key that gives "?" on the US layout, so one keystroke list
  // reads as different marks on each layout.
  EXPECT_EQ(text_on(*us, typed->keys), u"Ghbdtn? vbh!");
  EXPECT_EQ(text_on(*ru, typed->keys), u"Привет, мир!");
}

struct line_case {
  const char* name;
  std::u16string line;
  std::u16string typed;  // empty: the line is left out
};

void PrintTo(const line_case& c, std::ostream* out) {
  *out << c.name;
}

class sentence_key_cases : public sentence_keys, public ::testing::WithParamInterface<line_case> {};

TEST_P(sentence_key_cases, blanks_and_marks_are_typed_as_the_layout_has_them) {
  const line_case& c = GetParam();
  // The layout is picked by the first letter of the case's name, so a new US case must start with
  // "e".
  const auto typed = keys_for_line(c.name[0] == 'e' ? *us : *ru, c.line);
  if (c.typed.empty()) {
    EXPECT_FALSE(typed);
  } else {
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, c.typed);
    // There is one keystroke per character of the typed text, since Shift is part of a keystroke;
    // "…" thus costs three keys as "...".
    EXPECT_EQ(typed->keys.size(), c.typed.size());
  }
}

// Cases named "en_..." are typed on the US layout, the others on the Russian one.
INSTANTIATE_TEST_SUITE_P(
    lines,
    sentence_key_cases,
    ::testing::Values(line_case{"ru_blanks_folded_and_trimmed", u"  да\t\tнет \r", u"да нет"},
                      line_case{"ru_dash_and_guillemets", u"Он — «тут»", u"Он - \"тут\""},
                      line_case{"ru_ellipsis", u"Ну…", u"Ну..."},
                      line_case{"ru_latin_letters_left_out", u"это Linux", u""},
                      line_case{"ru_blank_line_left_out", u" \t", u""},
                      line_case{"en_typographic_apostrophe", u"don\u2019t", u"don't"},
                      line_case{"en_cyrillic_left_out", u"a да", u""}),
    [](const ::testing::TestParamInfo<line_case>& info) { return info.param.name; });

TEST(chat_lines, small_letters_without_punctuation_but_the_marks_inside_words) {
  // The dash between two spaces is dropped but both spaces stay, hence the double space before
  // "делать".
  EXPECT_EQ(chat_line(u"Ну, что — делать? Кто-то сказал: «Нет»!"), u"ну что  делать кто-то сказал нет");
  EXPECT_EQ(chat_line(u"I don\u2019t know - 'Really' 2x..."), u"i don\u2019t know  really 2x");
}

}  // namespace
