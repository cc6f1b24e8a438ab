/*
 * Tests for typos.h on the US and Russian layouts. They check which keys neighbour a key and each
 * typo kind, applied to one word or refused. They also check that with_typos changes only words of
 * four or more letters, keeps keys and text in step, and repeats its draws for the same seed.
 */
#include "typos.h"

#include <ostream>

#include <gtest/gtest.h>

#include "us_russian_fixture.h"
#include "word_check.h"

namespace {

using typos = us_russian_fixture;

std::u16string neighbours_of(const libkeyboard::input_source& source, char16_t c) {
  const auto key = source.scan_for_char(c);
  EXPECT_TRUE(key);
  // The neighbours are read back as text on the same layout, so the expected strings also fix the
  // order neighbour_keys gives them in.
  return text_on(source, neighbour_keys(source, *key));
}

TEST_F(typos, neighbours_are_the_letter_keys_around_a_key_on_the_grid) {
  EXPECT_EQ(neighbours_of(*us, u'g'), u"fhtyvb");
  // Shift is kept: the neighbours of a shifted key are shifted too.
  EXPECT_EQ(neighbours_of(*us, u'G'), u"FHTYVB");
  EXPECT_EQ(neighbours_of(*ru, u'п'), u"аренми");
  // The US layout types no letter on the keys right of "p" and "l": they are no neighbours there.
  EXPECT_EQ(neighbours_of(*us, u'p'), u"ol");
  EXPECT_EQ(neighbours_of(*ru, u'з'), u"щхдж");
  // A key at the corner of the grid has only two neighbours.
  EXPECT_EQ(neighbours_of(*us, u'q'), u"wa");
}

struct typo_case {
  const char* name;
  typo made;
  std::u16string word;
  std::u16string typed;  // empty: no such typo
};

void PrintTo(const typo_case& c, std::ostream* out) {
  *out << c.name;
}

class typo_cases : public typos, public ::testing::WithParamInterface<typo_case> {};

TEST_P(typo_cases, a_typo_falls_on_the_words_letters) {
  const typo_case& c = GetParam();
  const libkeyboard::input_source& source = c.name[0] == 'e' ? *us : *ru;
  const auto line = keys_for_line(source, c.word);
  ASSERT_TRUE(line);
  // The whole word is one token, so its full keys and text go to with_typo; in "en_neighbour",
  // neighbour 1 of letter 2 (the first "l") is "o", giving "Heolo".
  const auto typed = with_typo(source, line->keys, line->text, c.made);
  if (c.typed.empty()) {
    EXPECT_FALSE(typed);
  } else {
    ASSERT_TRUE(typed);
    EXPECT_EQ(text_on(source, *typed), c.typed);
  }
}

// Cases named "en_..." are typed on the US layout, the others on the Russian one.
INSTANTIATE_TEST_SUITE_P(
    kinds,
    typo_cases,
    ::testing::Values(
        typo_case{"en_neighbour", {typo_kind::neighbour, 2, 1}, u"Hello", u"Heolo"},
        typo_case{"en_neighbour_keeps_shift", {typo_kind::neighbour, 0, 0}, u"Hello", u"Gello"},
        typo_case{"ru_neighbour", {typo_kind::neighbour, 3, 1}, u"крепость", u"крерость"},
        typo_case{"en_neighbour_past_the_keys_around", {typo_kind::neighbour, 4, 6}, u"Hello", u""},
        typo_case{"ru_swap", {typo_kind::swap, 0, 0}, u"этого", u"тэого"},
        typo_case{"en_swap_of_equal_letters", {typo_kind::swap, 2, 0}, u"hello", u""},
        typo_case{"en_swap_over_a_sign", {typo_kind::swap, 3, 0}, u"don't", u""},
        typo_case{"ru_drop", {typo_kind::drop, 0, 0}, u"Здесь,", u"десь,"},
        typo_case{"en_doubled", {typo_kind::doubled, 2, 0}, u"that,", u"thaat,"},
        typo_case{"en_letter_past_the_word", {typo_kind::drop, 4, 0}, u"that", u""}),
    [](const ::testing::TestParamInfo<typo_case>& info) { return info.param.name; });

TEST_F(typos, a_share_of_the_words_of_four_letters_or_more_get_one_typo) {
  const auto line = keys_for_line(*ru, u"Вы нашли эту крепость, и здесь тоже.");
  ASSERT_TRUE(line);
  const typo_line none = with_typos(*ru, *line, 0, 7);
  EXPECT_EQ(none.typed.text, line->text);
  EXPECT_EQ(none.typed.keys, line->keys);
  // There are seven tokens, because the comma and full stop stay with their words; with rate 0 no
  // draw passes.
  EXPECT_EQ(none.typo_in_token, std::vector<bool>(7, false));

  const typo_line all = with_typos(*ru, *line, 1, 7);
  // Rate 1 tries every word of four letters or more (нашли, крепость, здесь, тоже), counting only
  // letters, so "тоже." has four.
  EXPECT_EQ(all.typo_in_token, (std::vector<bool>{false, true, false, true, false, true, true}));
  const std::vector<std::u16string> meant = tokens_of(line->text), typed = tokens_of(all.typed.text);
  ASSERT_EQ(typed.size(), meant.size());
  for (std::size_t i = 0; i < meant.size(); ++i)
    EXPECT_EQ(typed[i] != meant[i], all.typo_in_token[i]) << i;
  EXPECT_EQ(text_on(*ru, all.typed.keys), all.typed.text);
}

TEST_F(typos, the_same_line_and_seed_give_the_same_keys_and_another_seed_others) {
  const auto line = keys_for_line(*us, u"Hope that this perversion will keep on going around here");
  ASSERT_TRUE(line);
  const typo_line once = with_typos(*us, *line, 0.5, 3);
  EXPECT_EQ(with_typos(*us, *line, 0.5, 3).typed.keys, once.typed.keys);
  // A different seed must change at least one word's typo.
  EXPECT_NE(with_typos(*us, *line, 0.5, 4).typed.keys, once.typed.keys);
}

}  // namespace
