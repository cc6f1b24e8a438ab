/*
 * Table-driven checks of matcher::match on one small model, comparing text, score, exact and whole
 * of each result, in the order match returns them. Fragments use U+0002 and U+0003 as start and
 * end anchors, which the reported texts leave out. Two further tests pin the ordering of
 * dictionary_match that a std::set of matches depends on.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kvt/layout/loader.h"
#include "model_files.h"

namespace {

using kbm_build::dictionary_kind;
constexpr auto exact = dictionary_kind::exact;
constexpr auto lower = dictionary_kind::lowercase;

// Mirrors the four fields of dictionary_match the cases check; whole defaults to false so most
// expectations can omit it.
struct found {
  std::u16string text;
  int score;
  bool exact;
  bool whole = false;
  friend bool operator==(const found& l, const found& r) {
    return l.text == r.text && l.score == r.score && l.exact == r.exact && l.whole == r.whole;
  }
};

// Lets gtest print a mismatching list readably, naming only the flags that are set.
std::ostream& operator<<(std::ostream& out, const found& f) {
  return out << "{" << ::testing::PrintToString(f.text) << ", " << f.score << (f.exact ? ", exact" : "")
             << (f.whole ? ", whole}" : "}");
}

struct matcher_case {
  const char* name;
  std::u16string text;
  language_pair pair;
  int flags;
  std::vector<found> expected;
};

// Prints just the case name, so a failing parameter is named instead of dumped.
void PrintTo(const matcher_case& c, std::ostream* out) {
  *out << c.name;
}

class MatcherTest : public ::testing::TestWithParam<matcher_case> {};

// One model for every case below.
std::unique_ptr<layout_detection::matcher> table_model(const temp_folder& folder) {
  // Pair 1 is ru-en and pair 2 de-fr. "zz" is entered once for each pair, and "ord" carries a
  // negative score so penalised inner fragments are reported too.
  const std::string bytes = small_model({
      {exact, u"\u0002Ab", {1, 5, false}},
      {lower, u"\u0002ab", {1, 3, false}},
      {exact, u"ab", {1, 7, false}},
      {lower, u"\u0002word\u0003", {1, 9, true}},
      {lower, u"ord", {1, -2, false}},
      {lower, u"xy", {2, 4, false}},
      {lower, u"q\uFFFDq", {1, 6, false}},
      {lower, u"a\u0002b", {1, 8, false}},
      {exact, u"zz", {1, 1, false}},
      {exact, u"zz", {2, 2, false}},
  });
  return layout_detection::load_model(u16_path(folder.write("model.kbm", bytes)));
}

const language_pair ru_en{"ru", "en"};
const language_pair en_ru{"en", "ru"};

TEST_P(MatcherTest, FindsFragments) {
  temp_folder folder;
  const auto m = table_model(folder);
  // load_model gives null on failure, so the case stops here before dereferencing it.
  ASSERT_TRUE(m);
  const matcher_case& c = GetParam();
  std::vector<found> got;
  for (const dictionary_match& d : m->match(c.text, c.pair, c.flags))
    got.push_back({d.text, d.score, d.exact, d.whole});
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    MatcherTest,
    ::testing::Values(
        matcher_case{"exact_then_lower_case_at_start",
                     u"Ab",
                     ru_en,
                     1,
                     {{u"Ab", 5, true}, {u"Ab", 3, false}}},
        matcher_case{"start_anchor_only_at_start", u"xAb", ru_en, 1, {}},
        matcher_case{"upper_case_walks_lower_case", u"AB", ru_en, 1, {{u"AB", 3, false}}},
        matcher_case{"whole_word_needs_complete", u"word", ru_en, 1, {{u"ord", -2, false}}},
        matcher_case{"whole_word_reported_bare",
                     u"Word",
                     ru_en,
                     2,
                     {{u"Word", 9, false, true}, {u"ord", -2, false}}},
        matcher_case{"start_of_a_complete_word_not_whole",
                     u"Ab",
                     ru_en,
                     2,
                     {{u"Ab", 5, true}, {u"Ab", 3, false}}},
        matcher_case{"pair_in_either_order", u"Ab", en_ru, 1, {{u"Ab", 5, true}, {u"Ab", 3, false}}},
        matcher_case{"other_pair_skipped", u"xy", ru_en, 1, {}},
        matcher_case{"other_pair_asked", u"xy", language_pair{"fr", "de"}, 1, {{u"xy", 4, false}}},
        matcher_case{"one_trait_per_pair", u"zz", ru_en, 1, {{u"zz", 1, true}}},
        matcher_case{"repeated_fragment_twice",
                     u"abab",
                     ru_en,
                     1,
                     {{u"ab", 3, false}, {u"ab", 7, true}, {u"ab", 7, true}}},
        matcher_case{"surrogate_halves_walk_as_replacement", u"q\U0001F600q", ru_en, 1, {}},
        matcher_case{"replacement_character_itself", u"q\uFFFDq", ru_en, 1, {{u"q\uFFFDq", 6, false}}},
        matcher_case{"inner_anchor_walked_and_stripped_at_ends",
                     u"a\u0002b",
                     ru_en,
                     1,
                     {{u"a\u0002b", 8, false}}},
        matcher_case{"empty_text_walks_anchors_only", u"", ru_en, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ordering compares text, then score, then exact, and ignores the fourth value. The two entries
// differing only there are equal, so the set keeps the first inserted and holds four, with "a"
// before every "ab".
TEST(MatcherOrderTest, SetOfMatchesKeepsOneOfEqualFragments) {
  std::set<dictionary_match> set;
  set.insert({u"ab", 7, true, false});
  set.insert({u"ab", 7, true, true});
  set.insert({u"ab", 7, false, false});
  set.insert({u"ab", -1, true, false});
  set.insert({u"a", 100, true, false});
  ASSERT_EQ(set.size(), 4u);
  auto it = set.begin();
  EXPECT_EQ(it->text, u"a");
  ++it;
  EXPECT_EQ(it->score, -1);
  ++it;
  EXPECT_FALSE(it->exact);
  ++it;
  EXPECT_TRUE(it->exact);
  EXPECT_FALSE(it->decisive);
}

// Text compares before score and by unsigned units, so U+FFFF sorts after "a", and a proper prefix
// sorts first whatever the scores.
TEST(MatcherOrderTest, UnitsCompareUnsigned) {
  EXPECT_TRUE((dictionary_match{u"a", 0, false, false} < dictionary_match{u"\uFFFF", 0, false, false}));
  EXPECT_TRUE((dictionary_match{u"ab", 0, false, false} < dictionary_match{u"abc", -5, false, false}));
}

}  // namespace
