/*
 * Tests LayoutClassifier on small models built in the test: `match` reports the dictionary entries
 * a text's variants reach, `summarize` folds those matches into one summary, `combine` turns the
 * summaries of two readings into a verdict, and `classify`/`classify_word` run the whole path on
 * two readings. It also tests `is_word_of`, `language_pairs` and the `pair_key` helpers that name
 * language pairs. Each classifier comes from `loaded_classifier` with the fixture's temporary
 * folder and two-worker pool, so tests only differ in the model bytes they pass.
 */
#include <gtest/gtest.h>

#include "base/thread_pool.h"
#include "kvt/layout/layout_classifier.h"
#include "kvt/layout/pair_key.h"
#include "model_files.h"

namespace {

using kbm_build::dictionary_kind;
// Short names for the two dictionary kinds the test models put their entries in.
constexpr auto lower = dictionary_kind::lowercase;
constexpr auto exact = dictionary_kind::exact;

class ClassifierTest : public ::testing::Test {
 protected:
  // Each call gives a new classifier over the given model bytes; empty bytes give one with no
  // model, which answers nothing.
  std::shared_ptr<LayoutClassifier> make(const std::string& model_bytes) {
    return loaded_classifier(folder.path(), model_bytes, pool);
  }
  // Keeps the set's own order, so the expected lists below are written in that order, e.g.
  // "(Hello)!" before "Hel" before "Hello".
  std::vector<std::u16string> texts(const std::set<dictionary_match>& matches) {
    std::vector<std::u16string> out;
    for (const auto& m : matches)
      out.push_back(m.text);
    return out;
  }

  temp_folder folder;
  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(2);
  const language_pair ru_en{"ru", "en"};
};

TEST_F(ClassifierTest, VariantsOfAText) {
  // Whole-word fragments match only a variant that is exactly their text, so the set shows which variants
  // were asked; "Hel" stands for a word still being typed.
  const auto c = make(small_model({{exact, u"\u0002(Hello)!\u0003", {1, 1, false}},
                                   {exact, u"\u0002Hello\u0003", {1, 2, false}},
                                   {exact, u"\u0002#tag\u0003", {1, 3, false}},
                                   {exact, u"\u0002tag\u0003", {1, 4, false}},
                                   {exact, u"\u0002!!!\u0003", {1, 5, false}},
                                   {exact, u"\u0002a b\u0003", {1, 6, false}},
                                   {exact, u"\u0002a b]-\u0003", {1, 7, false}},
                                   {exact, u"\u0002\u0003", {1, 8, false}},
                                   {exact, u"\u0002Hel", {1, 9, false}}}));
  // Entries without the trailing U+0003 match the start of a word, so "Hel" is still reached when
  // the text is not complete. An incomplete "(Hello)!" reaches only that entry. Text made only of
  // spaces reaches the empty whole-word entry, while empty text reaches nothing.
  struct {
    std::u16string text;
    bool complete;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u"(Hello)!", true, {u"(Hello)!", u"Hel", u"Hello"}},
      {u"(Hello)!", false, {u"Hel"}},
      {u"#tag", true, {u"#tag", u"tag"}},
      {u" !!! ", true, {u"", u"!!!"}},
      {u"a b]-", true, {u"a b", u"a b]-"}},
      {u"   ", true, {u""}},
      {u"", true, {}},
  };
  // On failure the message names the text and its complete flag, since the same text appears
  // twice.
  for (const auto& k : cases)
    EXPECT_EQ(texts(c->match(k.text, ru_en, k.complete)), k.expected)
        << ::testing::PrintToString(k.text) << " " << k.complete;
}

TEST_F(ClassifierTest, NoModelGivesNothing) {
  const auto c = make("");
  EXPECT_TRUE(c->match(u"hello", ru_en, true).empty());
  EXPECT_TRUE(c->language_pairs().empty());
  // Without a model, even a clear pair of readings gets no verdict.
  EXPECT_EQ(c->classify({{"ru", u"руддщ"}, {"en", u"hello"}}, true).kind, verdict_kind::none);
}

TEST_F(ClassifierTest, Summaries) {
  // Plain scores add up (3 + -5 = -2) and saturate instead of overflowing: INT32_MAX twice stays
  // INT32_MAX. A decisive match gives its own score as the result (9, not 4 + 9). A zero-score
  // match ahead of it in the set turns the result neutral.
  struct {
    std::set<dictionary_match> matches;
    summary_kind kind;
    int score;
  } cases[] = {
      {{}, summary_kind::none, 0},
      {{{u"a", 3, false, false}, {u"b", -5, true, false}}, summary_kind::scored, -2},
      {{{u"a", 0, false, false}, {u"b", 9, false, true}}, summary_kind::neutral, 0},
      {{{u"a", 4, false, false}, {u"b", 9, false, true}, {u"c", 0, false, false}}, summary_kind::decisive, 9},
      {{{u"a", 0, false, true}}, summary_kind::decisive, 0},
      {{{u"a", INT32_MAX, false, false}, {u"b", INT32_MAX, false, false}}, summary_kind::scored, INT32_MAX},
      {{{u"a", INT32_MIN, false, false}, {u"b", -1, false, false}}, summary_kind::scored, INT32_MIN},
  };
  for (const auto& k : cases) {
    const match_summary s = LayoutClassifier::summarize(k.matches);
    EXPECT_EQ(s.kind, k.kind);
    EXPECT_EQ(s.score, k.score);
  }
}

TEST_F(ClassifierTest, Combinations) {
  using K = summary_kind;
  // Both sides decisive is a tie whatever the scores. A decisive side facing none decides for its
  // own language even at -1. Decisive 5 against scored 7 still decides for "en", and a neutral
  // side on either end makes the verdict ambiguous.
  struct {
    match_summary a, b;
    verdict_kind kind;
    std::string language;
  } cases[] = {
      {{K::decisive, 5}, {K::scored, 7}, verdict_kind::decided, "en"},
      {{K::none, 0}, {K::scored, -3}, verdict_kind::decided, "ru"},
      {{K::scored, 4}, {K::scored, 4}, verdict_kind::tie, ""},
      {{K::decisive, 1}, {K::decisive, 9}, verdict_kind::tie, ""},
      {{K::decisive, -1}, {K::none, 0}, verdict_kind::decided, "ru"},
      {{K::none, 0}, {K::decisive, -1}, verdict_kind::decided, "en"},
      {{K::neutral, 0}, {K::decisive, 9}, verdict_kind::ambiguous, ""},
      {{K::scored, 9}, {K::neutral, 0}, verdict_kind::ambiguous, ""},
      {{K::none, 0}, {K::none, 0}, verdict_kind::none, ""},
  };
  for (const auto& k : cases) {
    const layout_verdict v = LayoutClassifier::combine("ru", k.a, "en", k.b);
    EXPECT_EQ(v.kind, k.kind);
    EXPECT_EQ(v.language, k.language);
  }
}

TEST_F(ClassifierTest, ClassifiesWithTheModel) {
  // "привет" reaches the ru prefix entry (6) and "ghbdtn" the en one (-4), deciding for ru. The
  // zero-score whole words "еще"/"tot" say nothing until the text is complete, and then only
  // "ambiguous". The same text on both sides ties.
  const auto c = make(small_model({{lower, u"\u0002при", {1, 6, false}},
                                   {lower, u"\u0002gh", {1, -4, false}},
                                   {lower, u"\u0002еще\u0003", {1, 0, false}},
                                   {lower, u"\u0002tot\u0003", {1, 0, false}},
                                   {lower, u"ZZ", {1, 3, false}},
                                   {lower, u"zz", {1, 0, false}}}));
  struct {
    std::u16string a, b;
    bool complete;
    verdict_kind kind;
    std::string language;
  } cases[] = {
      {u"привет", u"ghbdtn", false, verdict_kind::decided, "ru"},
      {u"еще", u"tot", false, verdict_kind::none, ""},
      {u"еще", u"tot", true, verdict_kind::ambiguous, ""},
      {u"при", u"при", false, verdict_kind::tie, ""},
  };
  for (const auto& k : cases) {
    const layout_verdict v = c->classify({{"ru", k.a}, {"en", k.b}}, k.complete);
    EXPECT_EQ(v.kind, k.kind) << ::testing::PrintToString(k.a);
    EXPECT_EQ(v.language, k.language) << ::testing::PrintToString(k.a);
  }
}

// Two readings of the same keys: a sign at the end of one is left out only where the other has no letter, and
// a typed word in capitals is judged by whole words alone.
TEST_F(ClassifierTest, ReadingsAreMatchedAgainstEachOther) {
  const auto c = make(small_model({{lower, u"\u0002rf\u0003", {1, 100, false}},
                                   {lower, u"\u0002ка", {1, 20, false}},
                                   {lower, u"\u0002ках\u0003", {1, 30, false}},
                                   {lower, u"\u0002чр", {1, 20, false}},
                                   {lower, u"\u0002xhd", {1, 40, false}},
                                   {lower, u"\u0002ghbdtn\u0003", {1, -50, false}},
                                   {lower, u"\u0002привет\u0003", {1, 90, false}}}));
  struct {
    std::u16string ru, en;
    bool word;
    std::string language;
  } cases[] = {
      // "Rf[" is no "rf": its "[" is the other reading's "х".
      {u"Ках", u"Rf[", false, "ru"},
      // "rf?" is "rf" with its question mark, against "ка,".
      {u"ка,", u"rf?", false, "en"},
      // Word starts say nothing of an abbreviation in capitals, as a typed word; they still count otherwise.
      {u"ЧРВ", u"XHD", true, ""},
      {u"ЧРВ", u"XHD", false, "en"},
      {u"ПРИВЕТ", u"GHBDTN", true, "ru"},
  };
  for (const auto& k : cases) {
    const classify_request request{{"ru", k.ru}, {"en", k.en}};
    // The word flag picks classify_word, which judges capitals by whole words alone, over
    // classify.
    const layout_verdict v = k.word ? c->classify_word(request, true) : c->classify(request, true);
    EXPECT_EQ(v.language, k.language) << ::testing::PrintToString(k.ru);
  }
}

TEST_F(ClassifierTest, ZeroScoreFragmentBeforeDecisiveOneIsNeutral) {
  // The ru reading reaches "ab" (score 0) before the decisive "abc", so its summary is neutral.
  // Although "xyz" reaches nothing, the verdict is ambiguous rather than decided.
  const auto c =
      make(small_model({{lower, u"ab", {1, 0, false}}, {lower, u"\u0002abc\u0003", {1, 50, true}}}));
  EXPECT_EQ(c->classify({{"ru", u"abc"}, {"en", u"xyz"}}, true).kind, verdict_kind::ambiguous);
}

// Russian and Ukrainian words are told apart through the pairs each has with English; the asked pair's own
// fragments and fragments that are not the whole word say nothing.
TEST_F(ClassifierTest, WordsOfOneLanguageThroughItsPairWithAnother) {
  // The first trait field is the pair number from add_pair. "гномы" is found through ru-en and
  // "гномі" through uk-en, even at score 0, and "на" through both. "столиц" is only a word start,
  // and "столицы" sits only in the asked ru-uk pair, so neither counts.
  kbm_build::model_writer writer;
  writer.add_pair(1, "ru-en");
  writer.add_pair(2, "uk-en");
  writer.add_pair(3, "ru-uk");
  writer.add(lower, u"\u0002гномы\u0003", {1, 100, false});
  writer.add(lower, u"\u0002гномі\u0003", {2, 0, false});
  writer.add(lower, u"\u0002на\u0003", {1, 50, true});
  writer.add(lower, u"\u0002на\u0003", {2, 50, true});
  writer.add(lower, u"\u0002столиц", {2, 10, false});
  writer.add(lower, u"\u0002столицы\u0003", {3, 80, false});
  const auto c = make(writer.build("v"));
  const language_pair ru_uk{"ru", "uk"};
  struct {
    std::u16string word;
    bool russian, ukrainian;
  } cases[] = {
      {u"гномы", true, false}, {u"Гномы", true, false},   {u"гномі", false, true},
      {u"на", true, true},     {u"столиц", false, false}, {u"столицы", false, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c->is_word_of(k.word, "ru", ru_uk), k.russian) << ::testing::PrintToString(k.word);
    EXPECT_EQ(c->is_word_of(k.word, "uk", ru_uk), k.ukrainian) << ::testing::PrintToString(k.word);
  }
}

TEST_F(ClassifierTest, LanguagePairsKeepTheModelsOrder) {
  kbm_build::model_writer writer;
  writer.add_pair(7, "en-ru");
  writer.add_pair(8, "uk-en");
  const auto c = make(writer.build("v"));
  // Pair names come back as the model wrote them: "en-ru" is not rewritten to "ru-en" as pair_key
  // would.
  EXPECT_EQ(c->language_pairs(), (std::set<std::string>{"en-ru", "uk-en"}));
}

TEST(PairKeyTest, GreaterCodeFirst) {
  // The greater code by string comparison goes first; "enx" sorts after its prefix "en", and equal
  // codes still give "en-en".
  EXPECT_EQ(pair_key("en", "ru"), "ru-en");
  EXPECT_EQ(pair_key("ru", "en"), "ru-en");
  EXPECT_EQ(pair_key("de", "en"), "en-de");
  EXPECT_EQ(pair_key("en", "en"), "en-en");
  EXPECT_EQ(pair_key("en", "enx"), "enx-en");
}

TEST(PairKeyTest, OnlyLanguageCodesNameFiles) {
  struct {
    std::string text;
    std::optional<std::string> key;
  } cases[] = {
      {"en-ru", "ru-en"},      {"ru-uk", "uk-ru"},      {"ast-en", "en-ast"},      {"ru-en-x", std::nullopt},
      {"a--b", std::nullopt},  {"..-en", std::nullopt}, {"ru-", std::nullopt},     {"RU-en", std::nullopt},
      {"r/-en", std::nullopt}, {"ruen", std::nullopt},  {"abcd-en", std::nullopt},
  };
  // Only two codes of two or three lower-case letters joined by one hyphen give a key, reordered
  // as pair_key does. Longer codes, capitals, other signs, extra parts or no hyphen give nullopt.
  for (const auto& k : cases)
    EXPECT_EQ(pair_key_of_text(k.text), k.key) << k.text;
}

}  // namespace
