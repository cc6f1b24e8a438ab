/*
 * Each table case gives a meant line, a shown line and the meant words expected not right. The
 * test collects every checked word whose right flag is false and compares the list in order. A
 * separate test checks which tokens count as words and their letter counts.
 */
#include "word_check.h"

#include <gtest/gtest.h>

namespace {

struct word_case {
  const char* name;
  std::u16string meant;
  std::u16string shown;
  std::vector<std::u16string> wrong;  // the meant words expected not right, in order
};

// Lets the test framework print a case by its name rather than by its bytes.
void PrintTo(const word_case& c, std::ostream* out) {
  *out << c.name;
}

class word_check_cases : public ::testing::TestWithParam<word_case> {};

TEST_P(word_check_cases, names_the_words_not_shown_as_meant) {
  const word_case& c = GetParam();
  std::vector<std::u16string> wrong;
  for (const checked_word& word : check_words(c.meant, c.shown))
    if (!word.right)
      wrong.push_back(word.meant);
  EXPECT_EQ(wrong, c.wrong);
}

// The generator names each instance after word_case::name, so every name must be unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    lines,
    word_check_cases,
    ::testing::Values(
        word_case{"same", u"it is light.", u"it is light. ", {}},
        word_case{"punctuation_belongs_to_the_word", u"it is light.", u"it is light", {u"light."}},
        word_case{"retyped_word", u"it is light. ", u"it is дшпрею", {u"light."}},
        word_case{"dropped_word_costs_only_itself", u"a b c d", u"a c d", {u"b"}},
        word_case{"split_word_costs_only_itself", u"привет мир", u"при вет мир", {u"привет"}},
        word_case{"merged_words", u"привет в дом", u"приветв дом", {u"привет", u"в"}},
        word_case{"repeated_words_keep_their_places", u"и и и", u"и d и", {u"и"}},
        word_case{"blanks_of_any_kind_separate", u"a\tb  c", u"a b\nc", {}},
        word_case{"nothing_shown", u"два слова", u"", {u"два", u"слова"}}),
    [](const ::testing::TestParamInfo<word_case>& info) { return info.param.name; });

TEST(word_check, counts_only_tokens_with_a_letter_and_their_letters) {
  // Of the five tokens only "light.", "2x" and "don't" have letters; "5" and "-" are dropped. With
  // nothing shown, all three are wrong, but only the words and their letter counts are checked
  // here.
  const std::vector<checked_word> words = check_words(u"5 - light. 2x don't", u"");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].meant, u"light.");
  EXPECT_EQ(words[0].letters, 5u);
  EXPECT_EQ(words[1].letters, 1u);
  EXPECT_EQ(words[2].letters, 4u);
}

}  // namespace
