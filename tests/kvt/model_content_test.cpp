#include <gtest/gtest.h>

#include "base/thread_pool.h"
#include "base/utf.h"
#include "kvt/layout/layout_classifier.h"
#include "model_content.h"
#include "model_files.h"

namespace {

// Two layouts over the same keys, each key typing the unit at its place in the layout's text: a few keys of
// the US and the Russian layouts, with their marks (the Russian layout's "." "," and '"' lie on the US
// layout's "/" "?" and "@").
class toy_layout : public kbm_build::key_layout {
 public:
  explicit toy_layout(std::u16string units) : units_(std::move(units)) {}

  std::optional<libkeyboard::keystrokes> keys_for(const std::u16string& text) const override {
    libkeyboard::keystrokes keys;
    for (char16_t c : text) {
      const std::size_t at = units_.find(c);
      if (at == std::u16string::npos)
        return std::nullopt;
      keys.push_back({static_cast<std::uint32_t>(at), 0, 0});
    }
    return keys;
  }
  std::u16string text_for(const libkeyboard::keystrokes& keys) const override {
    std::u16string text;
    for (const libkeyboard::keystroke& k : keys)
      text += units_[k.code];
    return text;
  }

 private:
  std::u16string units_;
};

const toy_layout en_layout(u"abcdefghijklmnoprstuvwy.,\"/?@ ");
const toy_layout ru_layout(u"фисвуапршолдьтщзкыегмцнюбЭ.,\" ");

kbm_build::language_words words(const std::string& code,
                                std::initializer_list<std::pair<std::u16string, double>> counts,
                                std::initializer_list<std::u16string> software = {}) {
  kbm_build::language_words w;
  w.code = code;
  for (const auto& [form, count] : counts) {
    w.forms.insert(form);
    w.counts[form] = count;
    w.total += count;
  }
  for (const std::u16string& form : software)
    w.software_forms.insert(form);
  w.total += 10000;
  // General text uses every word but the software forms as often as all running text does.
  for (const auto& [form, count] : w.counts)
    if (w.software_forms.count(form) == 0)
      w.prose_counts[form] = count;
  w.prose_total = w.total;
  return w;
}

// "here" and "руку", "d" and "в" are words of both readings in use; "еру" is a word no text uses; "nen",
// "gtk" and "tls" only software texts give. "gtk" reads as "пел", a word no text uses, "tls" as "еды", one
// general text uses a little.
const kbm_build::language_words en = words("en",
                                           {{u"here", 300},
                                            {u"light", 300},
                                            {u"the", 3000},
                                            {u"it", 2000},
                                            {u"d", 3},
                                            {u"nen", 3},
                                            {u"gtk", 300},
                                            {u"tls", 300}},
                                           {u"nen", u"gtk", u"tls"});
const kbm_build::language_words ru = words("ru",
                                           {{u"руку", 40},
                                            {u"дом", 300},
                                            {u"тут", 300},
                                            {u"шею", 20},
                                            {u"в", 3000},
                                            {u"еру", 0},
                                            {u"пел", 0},
                                            {u"еды", 5}});

class ModelContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kbm_build::model_writer writer;
    writer.add_pair(1, "ru-en");
    kbm_build::add_pair_content(writer, {1, &ru, &ru_layout, &en, &en_layout}, kbm_build::scoring{});
    classifier = std::make_shared<LayoutClassifier>(u16_path(folder.write("model.kbm", writer.build("test"))),
                                                    u16_path(folder.path() / "UserRules"), pool);
    classifier->load();
  }
  void TearDown() override { pool->shutdown(); }

  // The verdict on a complete word typed in the layout of `typed_in`, as the engine asks at its end.
  layout_verdict verdict(const std::u16string& text, const std::string& typed_in) const {
    const toy_layout& own = typed_in == "en" ? en_layout : ru_layout;
    const libkeyboard::keystrokes keys = *own.keys_for(text + u" ");
    return classifier->classify({{"en", en_layout.text_for(keys)}, {"ru", ru_layout.text_for(keys)}}, true);
  }
  // The phrase rule's summary: the reading of the whole run in the layout `read_in`.
  match_summary phrase(const std::u16string& text, const std::string& typed_in, const std::string& read_in) {
    const toy_layout& own = typed_in == "en" ? en_layout : ru_layout;
    const toy_layout& read = read_in == "en" ? en_layout : ru_layout;
    return LayoutClassifier::summarize(
        classifier->match(read.text_for(*own.keys_for(text)), {"en", "ru"}, true));
  }

  temp_folder folder;
  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  std::shared_ptr<LayoutClassifier> classifier;
};

TEST_F(ModelContentTest, WordsAreJudgedWithTheMarksAroundThem) {
  struct row {
    std::u16string text;
    std::string typed_in;
    verdict_kind kind;
    std::string language;
  };
  const row rows[] = {
      // Real in both readings and in use: the layout it was typed in stays.
      {u"here", "en", verdict_kind::ambiguous, ""},
      {u"руку", "ru", verdict_kind::ambiguous, ""},
      {u"в", "ru", verdict_kind::ambiguous, ""},
      // A twin that is no word, a word no text uses, or only a software form loses.
      {u"light", "en", verdict_kind::decided, "en"},
      {u"дом", "ru", verdict_kind::decided, "ru"},
      {u"the", "en", verdict_kind::decided, "en"},
      {u"тут", "ru", verdict_kind::decided, "ru"},
      // A mark that the other layout reads as a letter ("light." against "дшпрею").
      {u"light.", "en", verdict_kind::decided, "en"},
      {u"light,", "en", verdict_kind::decided, "en"},
      {u"\"light\"", "en", verdict_kind::decided, "en"},
      {u"дом.", "ru", verdict_kind::decided, "ru"},
      {u"дом,", "ru", verdict_kind::decided, "ru"},
      {u"\"дом\".", "ru", verdict_kind::decided, "ru"},
      // "it." reads as "шею": both words.
      {u"it.", "en", verdict_kind::ambiguous, ""},
      {u"шею", "ru", verdict_kind::ambiguous, ""},
  };
  for (const row& r : rows) {
    const layout_verdict v = verdict(r.text, r.typed_in);
    EXPECT_EQ(v.kind, r.kind) << base::utf16_to_utf8(r.text);
    EXPECT_EQ(v.language, r.language) << base::utf16_to_utf8(r.text);
  }
}

// Software text is full of names and abbreviations that are the other layout's reading of short words: their
// count there does not make them win against a word of general language, in either layout.
TEST_F(ModelContentTest, SoftwareFormsDoNotOutweighWordsOfGeneralLanguage) {
  for (const auto& [text, typed_in] :
       {std::pair{u"gtk", "en"}, std::pair{u"пел", "ru"}, std::pair{u"tls", "en"}, std::pair{u"еды", "ru"}}) {
    const layout_verdict v = verdict(text, typed_in);
    EXPECT_NE(v.kind, verdict_kind::decided) << base::utf16_to_utf8(text) << " " << v.language;
  }
}

TEST_F(ModelContentTest, APhraseReadsForTheLanguageOfItsWords) {
  // The phrase rule reads one layout's text of the whole run: it counts for that layout's language when
  // the words are of it, and against it when they are of the other.
  const match_summary russian_as_en = phrase(u"в дом", "ru", "en");
  const match_summary russian_as_ru = phrase(u"в дом", "ru", "ru");
  const match_summary english_as_en = phrase(u"d light", "en", "en");
  const match_summary english_as_ru = phrase(u"d light", "en", "ru");
  for (const match_summary& s : {russian_as_en, russian_as_ru, english_as_en, english_as_ru})
    EXPECT_EQ(s.kind, summary_kind::scored);
  EXPECT_LT(russian_as_en.score, 0);
  EXPECT_GT(russian_as_ru.score, 0);
  EXPECT_GT(english_as_en.score, 0);
  EXPECT_LT(english_as_ru.score, 0);
}

}  // namespace
