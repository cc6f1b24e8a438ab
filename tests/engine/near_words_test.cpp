/*
 * Tests the near-word checks of correction against small models built for each case. The checks
 * are whether a typed word is one typo from a known word, whether a word is a known word with a
 * letter drawn out, and whether that drawn-out reading beats the other layout's reading. The
 * fixture installs US English and Russian. classifier_of turns a word list into a freshly loaded
 * classifier, using a one-thread pool that the destructor shuts down.
 */
#include "engine/correction/near_words.h"

#include <memory>
#include <vector>

#include "../kvt/model_files.h"
#include "base/thread_pool.h"
#include "kvt/layout/language_pair.h"
#include "kvt/layout/layout_classifier.h"
#include "layouts_fixture.h"
#include "os/sim/temp_folder.h"

namespace {

using namespace engine_test;

// A whole word of the lower-case dictionary of the pair en-ru.
struct known_word {
  std::u16string text;
  // classifier_of gives a decisive word a score of -7 and the decisive flag, and any other word a
  // score of 100.
  bool decisive = false;
};

// Words as a user mistypes them, against a small model of whole words.
class NearWords : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    install({ks::us_english, ks::russian});
  }
  // The pool is shut down in the body, which runs before any member is destroyed. Without this,
  // scratch, declared after pool, would be removed while pool still exists.
  ~NearWords() override { pool->shutdown(); }

  std::shared_ptr<LayoutClassifier> classifier_of(const std::vector<known_word>& words) {
    std::vector<fragment_entry> entries;
    for (const known_word& w : words)
      entries.push_back({kbm_build::dictionary_kind::lowercase, u"\u0002" + w.text + u"\u0003",
                         kbm_build::trait{1, w.decisive ? -7 : 100, w.decisive}});
    // A new model is built and loaded on every call, so each case sees only the words it lists.
    return loaded_classifier(scratch.path(), small_model({"en-ru"}, entries), pool);
  }

  const language_pair pair{"en", "ru"};
  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  os::sim::temp_folder scratch{"kestrune-near-words-"};
};

TEST_F(NearWords, AWordOneTypoFromAKnownWordOfThreeLettersOrMore) {
  struct typo_case {
    const char* name;
    std::u16string typed;
    std::vector<known_word> model;
    bool decisive;
    bool near;
  };
  // For example, Кгда is когда with о left out, so it is near, while Кгад also swaps two letters
  // and is two typos away. With decisive set, the same Кгда is near only when когда was built as a
  // decisive word.
  const typo_case cases[] = {
      {"a letter left out", u"Кгда", {{u"когда"}}, false, true},
      {"a letter typed twice", u"кошкка", {{u"кошка"}}, false, true},
      {"a letter put in that is not typed twice", u"кошгка", {{u"кошка"}}, false, false},
      {"a key missed for one next to it", u"кошва", {{u"кошка"}}, false, true},
      {"a key missed for one far from it", u"кошжа", {{u"кошка"}}, false, false},
      {"two letters swapped", u"Елси", {{u"если"}}, false, true},
      {"two typos", u"Кгад", {{u"когда"}}, false, false},
      {"a word known as typed is no typo of itself", u"кошка", {{u"кошка"}}, false, false},
      {"a known word of two letters is too short to tell", u"нк", {{u"ну"}}, false, false},
      {"a word of the other script", u"Кгда", {{u"rulf"}}, false, false},
      {"only a decisive word, and the word is not one", u"Кгда", {{u"когда"}}, true, false},
      {"only a decisive word, and the word is one", u"Кгда", {{u"когда", true}}, true, true},
  };
  // Every case is read against the Russian layout's keys, which is what makes в beside к a near
  // miss and ж a far one.
  const auto ru = libkeyboard::get_input_source(ks::russian);
  for (const typo_case& c : cases) {
    const auto classifier = classifier_of(c.model);
    EXPECT_EQ(one_typo_from_a_word(c.typed, *ru, pair, *classifier, c.decisive), c.near) << c.name;
  }
}

TEST_F(NearWords, AKnownWordWithALetterDrawnOut) {
  const auto classifier = classifier_of({{u"ну"}, {u"а"}, {u"soo"}});
  // A letter counts as drawn out only from three in a row: нууу is, нуу is not, and repeated
  // punctuation never is.
  EXPECT_TRUE(has_drawn_out_letter(u"нууу"));
  EXPECT_FALSE(has_drawn_out_letter(u"нуу"));
  EXPECT_FALSE(has_drawn_out_letter(u"..."));
  EXPECT_TRUE(drawn_out_word(u"нуууу", pair, *classifier, false));
  EXPECT_TRUE(drawn_out_word(u"ааааа", pair, *classifier, false));
  EXPECT_TRUE(drawn_out_word(u"Soooooo", pair, *classifier, false));
  EXPECT_FALSE(drawn_out_word(u"ну", pair, *classifier, false));
  // даааа fails because да is not among this model's words.
  EXPECT_FALSE(drawn_out_word(u"даааа", pair, *classifier, false));
  EXPECT_FALSE(drawn_out_word(u"АААА", pair, *classifier, false)) << "capitals are a numeral or an acronym";
}

TEST_F(NearWords, ADrawnOutWordAgainstItsOtherReading) {
  // Only ну is known here, so the drawn-out Russian reading wins over yeeee.
  EXPECT_TRUE(drawn_out_rather_than(u"нуууу", u"yeeee", pair, *classifier_of({{u"ну"}})));
  EXPECT_TRUE(drawn_out_rather_than(u"нуууу", u"yeeee", pair, *classifier_of({{u"ну", true}, {u"ye"}})));
  EXPECT_TRUE(drawn_out_rather_than(u"нуууу", u"yeeee", pair, *classifier_of({{u"ну"}, {u"ye"}})))
      << "both are known words, and speech draws out the vowel";
  EXPECT_FALSE(drawn_out_rather_than(u"нуууу", u"yeeee", pair, *classifier_of({{u"ну"}, {u"ye", true}})))
      << "the other reading is of a word that decides alone";
  EXPECT_FALSE(drawn_out_rather_than(u"фррр", u"ahhh", pair, *classifier_of({{u"фр"}, {u"ah"}})))
      << "both are known words, and neither draws out a vowel";
  EXPECT_FALSE(drawn_out_rather_than(u"нуууу", u"yeuee", pair, *classifier_of({{u"ну"}})))
      << "the other reading draws out no letter";
}

}  // namespace
