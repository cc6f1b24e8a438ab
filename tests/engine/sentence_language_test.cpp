/*
 * Tests sentence_language, which records a sentence's finished words with their layouts. It
 * decides the sentence's language from words known in only one of Russian and Ukrainian, and
 * offers to retype the sentence as another layout would show it. The fixture builds one small
 * model for ru-en, uk-en and ru-uk, in which Russian words carry trait 1 and Ukrainian words trait
 * 2. add feeds each word together with what the same keys type in the other layout. retyped_in
 * returns the shown and replacement texts, or nothing when the record cannot be retyped.
 */
#include "engine/sentence_language.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../kvt/model_files.h"
#include "base/thread_pool.h"
#include "base/utf.h"
#include "kvt/layout/layout_classifier.h"
#include "layouts_fixture.h"
#include "os/sim/temp_folder.h"

namespace {

using namespace engine_test;

// Russian and Ukrainian, each with its pair with English, which tells the words of the two apart.
class SentenceLanguage : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    install({ks::russian, ks::ukrainian});
    russian = libkeyboard::get_input_source(ks::russian);
    ukrainian = libkeyboard::get_input_source(ks::ukrainian);
    // The temporary folder is created in SetUp, after the base setup, which is why it is held in
    // an optional.
    scratch.emplace("kestrune-sentence-");
    std::vector<fragment_entry> words;
    for (const char16_t* word : {u"знаем", u"что", u"гномы", u"на"})
      words.push_back({kbm_build::dictionary_kind::lowercase,
                       u"\u0002" + std::u16string(word) + u"\u0003",
                       {1, 100, false}});
    // на is listed again here, so it is known in both languages and cannot tell them apart.
    for (const char16_t* word : {u"що", u"гномі", u"на"})
      words.push_back({kbm_build::dictionary_kind::lowercase,
                       u"\u0002" + std::u16string(word) + u"\u0003",
                       {2, 100, false}});
    classifier = loaded_classifier(scratch->path(), small_model({"ru-en", "uk-en", "ru-uk"}, words), pool);
  }
  // Stops the pool in the body, before scratch and the classifier are destroyed.
  ~SentenceLanguage() override { pool->shutdown(); }

  // Finishes a word that the layout's keys typed.
  void add(const std::u16string& text, const libkeyboard::input_source_ptr& layout) {
    // The other layout is whichever of the two the word was not typed in. Its translation is what
    // the same keys type there.
    const auto& other = layout == russian ? ukrainian : russian;
    sentence.add(text, other->translate_text_from(text, layout), layout, languages, *classifier);
  }

  std::string language() const { return sentence.language(languages); }

  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  std::optional<os::sim::temp_folder> scratch;
  std::shared_ptr<LayoutClassifier> classifier;
  const language_pair languages{"ru", "uk"};
  libkeyboard::input_source_ptr russian;
  libkeyboard::input_source_ptr ukrainian;
  sentence_language sentence;
};

// Only words known in one language alone count. Two Russian against one Ukrainian gives no answer,
// while three against one gives ru. A capitalised word counts only as the sentence's first word.
TEST_F(SentenceLanguage, IsToldByTheWordsOfOneLanguageAlone) {
  struct {
    const char* name;
    std::vector<std::u16string> words;
    std::string language;
  } cases[] = {
      {"two Russian words", {u"знаем ", u"что "}, "ru"},
      {"one word does not tell", {u"знаем "}, ""},
      {"words of both languages do not count", {u"на ", u"на ", u"знаем "}, ""},
      {"two against one is not clear", {u"знаем ", u"що ", u"что "}, ""},
      {"three against one is", {u"знаем ", u"що ", u"что ", u"гномы "}, "ru"},
      {"a name inside the sentence tells nothing", {u"знаем ", u"Гномы "}, ""},
      {"the sentence's first word counts", {u"Гномы ", u"знаем "}, "ru"},
  };
  for (const auto& c : cases) {
    // Cleared per case so words from the previous case do not count.
    sentence.clear();
    for (const auto& w : c.words)
      add(w, russian);
    EXPECT_EQ(language(), c.language) << c.name;
  }
}

TEST_F(SentenceLanguage, RetypesTheWordsAsTheScreenShowsThem) {
  // Мі is typed in Ukrainian and знаем in Russian. Read in Russian, the shown Мі becomes Мы while
  // знаем stays.
  add(u"Мі ", ukrainian);
  add(u"знаем ", russian);
  auto retyping = sentence.retyped_in(russian);
  ASSERT_TRUE(retyping);
  EXPECT_EQ(base::utf16_to_utf8(retyping->shown), "Мі знаем ");
  EXPECT_EQ(base::utf16_to_utf8(retyping->replacement), "Мы знаем ");
  // Read in Ukrainian, the words are what the screen shows: nothing to retype.
  EXPECT_FALSE(sentence.retyped_in(ukrainian));

  // A fix mended the next word's capitals: it is recorded as the screen shows it, with the keys after the
  // fix.
  sentence.fixed(u"ГНомі", u"Гномі", false, u"ГНомі", ukrainian);
  // The word arrives with the keys as typed, ГНомі, yet the record keeps the screen's Гномі, which
  // Russian reads as Гномы.
  add(u"ГНомі ", ukrainian);
  retyping = sentence.retyped_in(russian);
  ASSERT_TRUE(retyping);
  EXPECT_EQ(base::utf16_to_utf8(retyping->shown), "Мі знаем Гномі ");
  EXPECT_EQ(base::utf16_to_utf8(retyping->replacement), "Мы знаем Гномы ");
}

// A fix that retyped the words before its word in the other layout leaves them recorded as it typed them.
TEST_F(SentenceLanguage, WordsRetypedWithAWordAreRecordedAsRetyped) {
  add(u"Усі ", ukrainian);
  // This fix retyped Усі together with молоді in Russian, so Усі is recorded as Усы. Reading in
  // Ukrainian gives both back.
  sentence.fixed(u"Усі молоді", u"Усы молоды", true, u"молоды", russian);
  add(u"молоды ", russian);
  const auto retyping = sentence.retyped_in(ukrainian);
  ASSERT_TRUE(retyping);
  EXPECT_EQ(base::utf16_to_utf8(retyping->shown), "Усы молоды ");
  EXPECT_EQ(base::utf16_to_utf8(retyping->replacement), "Усі молоді ");
}

TEST_F(SentenceLanguage, WordsNotKnownAsShownAreNotRetyped) {
  struct {
    const char* name;
    std::function<void(sentence_language&)> step;
  } cases[] = {
      {"the screen no longer shows them", [](sentence_language& s) { s.forget_shown(); }},
      {"the sentence grew too long to retype",
       [this](sentence_language& s) {
         // Forty more words push the sentence past the length that can still be retyped.
         for (int i = 0; i < 40; ++i)
           s.add(u"на ", u"на ", russian, languages, *classifier);
       }},
      {"a fix retyped text that is not the words before",
       [](sentence_language& s) { s.fixed(u"Ні знаем", u"Ны знаем", true, u"знаем", nullptr); }},
      {"Backspace after a fix that mended the word",
       [](sentence_language& s) {
         s.fixed(u"ГНомі", u"Гномі", false, u"ГНомі", nullptr);
         s.erased_in_word();
       }},
  };
  for (const auto& c : cases) {
    sentence.clear();
    // Each case starts from Мі typed in Ukrainian, which reading in Russian would turn into Мы if
    // its step had not intervened.
    add(u"Мі ", ukrainian);
    c.step(sentence);
    add(u"знаем ", russian);
    EXPECT_FALSE(sentence.retyped_in(russian)) << c.name;
    // A new sentence is known again.
    sentence.clear();
    add(u"Мі ", ukrainian);
    EXPECT_TRUE(sentence.retyped_in(russian)) << c.name;
  }
}

}  // namespace
