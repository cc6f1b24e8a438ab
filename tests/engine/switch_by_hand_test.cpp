/*
 * Checks two decisions about a word typed right after the layout was switched by hand: whether it
 * was typed past the switch, and whether its layout's language vouches for it. Each case builds a
 * small en-ru classifier from its own fragments in a scratch folder. It reads the word through US
 * English and Russian as a word_readings pair and passes that pair, with the case's flags, to the
 * function being checked. The fixture installs both layouts first, since the readings come from
 * their input sources.
 */
#include "engine/correction/switch_by_hand.h"

#include <memory>
#include <vector>

#include "../kvt/model_files.h"
#include "base/thread_pool.h"
#include "engine/typing_engine.h"
#include "kvt/layout/layout_classifier.h"
#include "layouts_fixture.h"
#include "os/sim/temp_folder.h"

namespace {

using namespace engine_test;

// A fragment of the lower-case dictionary of the pair en-ru; "<" and ">" stand for the word's start and end.
struct fragment {
  std::u16string text;
  std::int32_t score;
};

struct switch_case {
  const char* name;
  std::u16string typed;  // the word as its layout shows it
  os::hkl layout;        // the layout switched to by hand, which the word was typed in
  bool sentence_start;   // the switch came before the sentence had a word
  bool complete;         // the word has ended
  // The fragments given to this row's classifier, each as text and score.
  std::vector<fragment> model;
  // The answer typed_past_the_switch must give for this row.
  bool typed_past;
};

// Swaps '<' for U+0002 and '>' for U+0003 and leaves every other character as it is, so "<lf>"
// becomes four units. The text is taken by value, so the caller's string does not change.
std::u16string anchored(std::u16string text) {
  for (char16_t& c : text)
    c = c == u'<' ? u'\u0002' : c == u'>' ? u'\u0003' : c;
  return text;
}

// A word typed right after a switch by hand, read through both layouts, against a small model.
class SwitchByHand : public layouts_test {
 protected:
  // Each call builds a fresh classifier, so a case sees only its own fragments. Every fragment
  // goes into the lowercase dictionary with trait{1, score, false}, so none is ever decisive.
  std::shared_ptr<LayoutClassifier> classifier_of(const std::vector<fragment>& fragments) {
    std::vector<fragment_entry> entries;
    for (const fragment& f : fragments)
      entries.push_back(
          {kbm_build::dictionary_kind::lowercase, anchored(f.text), kbm_build::trait{1, f.score, false}});
    return loaded_classifier(scratch.path(), small_model({"en-ru"}, entries), pool);
  }

  // First is always US English and second always Russian; only current and other follow the layout
  // typed in. With complete, the space is appended before the other reading is translated, so both
  // texts end in it.
  word_readings readings(const std::u16string& typed, os::hkl layout, bool complete) {
    word_readings word;
    word.first = libkeyboard::get_input_source(ks::us_english);
    word.second = libkeyboard::get_input_source(ks::russian);
    word.current = layout == ks::us_english ? word.first : word.second;
    word.other = layout == ks::us_english ? word.second : word.first;
    word.current_text = typed + (complete ? u" " : u"");
    word.other_text = word.other->translate_text_from(word.current_text, word.current);
    // The languages match the one pair the model is built for.
    word.lang1 = "en";
    word.lang2 = "ru";
    return word;
  }

  // The classifier is a local, so it lives only for this call; the readings and the case's two
  // flags are passed on as they stand.
  bool typed_past(const switch_case& c) {
    const auto classifier = classifier_of(c.model);
    return typed_past_the_switch(readings(c.typed, c.layout, c.complete), c.sentence_start, c.complete,
                                 *classifier);
  }

  // The word is read as complete, so both texts end in a space; en and ru are given in the same
  // order as the readings.
  bool known(const std::u16string& typed, os::hkl layout, const std::vector<fragment>& model) {
    const auto classifier = classifier_of(model);
    const word_readings word = readings(typed, layout, true);
    return known_where_typed(word.current_text, word.other_text, {"en", "ru"}, *classifier);
  }

  void SetUp() override {
    layouts_test::SetUp();
    install({ks::us_english, ks::russian});
  }
  // The pool shuts down in the destructor body, which runs before any member is destroyed, so the
  // scratch folder goes only after the pool has stopped.
  ~SwitchByHand() override { pool->shutdown(); }

  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  // Built with the fixture, before SetUp runs; every classifier it makes writes its model under
  // this folder.
  os::sim::temp_folder scratch{"kestrune-switch-by-hand-"};
};

// The first and third rows show the scale. "Lf?" typed in US English, with "<lf>" at 37 against
// "<да>" at 160, is typed past the switch. Raising "<lf>" to 170 keeps the word where it was
// typed.
TEST_F(SwitchByHand, AWordIsTypedPastTheSwitchOnlyWhenItsReadingThereIsNothingItsLanguageWrites) {
  const auto us = ks::us_english;
  const auto ru = ks::russian;
  const switch_case cases[] = {
      // Inside a sentence.
      {"a word of the other language against one far less used here",
       u"Lf?",
       us,
       false,
       true,
       {{u"<lf>", 37}, {u"<да>", 160}},
       true},
      {"a word of the other language against none here", u"Jn", us, false, true, {{u"<от>", 150}}, true},
      {"a word used here as much as its twin there",
       u"Lf?",
       us,
       false,
       true,
       {{u"<lf>", 170}, {u"<да>", 160}},
       false},
      {"a word in use in both readings", u"Ns", us, false, true, {{u"<ns>", 0}, {u"<ты>", 150}}, false},
      {"an acronym", u"TRS", us, false, true, {{u"<екы>", 100}}, false},
      {"a word of the other language against one whose start is a known one here",
       u"Руку",
       ru,
       false,
       true,
       {{u"<руку", 10}, {u"<here>", 120}},
       false},
      {"a word of the other language against one whose start is no known one",
       u"Руку",
       ru,
       false,
       true,
       {{u"<here>", 120}},
       true},
      {"quotation marks shown as letters belong to neither word",
       u"ЭЩксфЭ",
       ru,
       false,
       true,
       {{u"<orca>", 120}},
       true},
      {"the other reading begins a known word and this one none",
       u"Uheppf",
       us,
       false,
       true,
       {{u"<г", 10}, {u"<гр", 10}, {u"<гру", 10}, {u"<груз", 10}, {u"<u", 10}, {u"<uh", 10}, {u"<uhe", 10}},
       true},
      {"both readings begin known words",
       u"Uheppf",
       us,
       false,
       true,
       {{u"<гр", 10}, {u"<гру", 10}, {u"<груз", 10}, {u"<uh", 10}, {u"<uhe", 10}, {u"<uhep", 10}},
       false},
      {"the other reading begins known words only to three letters",
       u"vcgt.",
       us,
       false,
       true,
       {{u"<м", 10}, {u"<мс", 10}, {u"<мсп", 10}, {u"<v", 10}, {u"<vc", 10}},
       false},
      {"the other reading begins known words to three letters and this one holds a run no word has",
       u"Rehhfy",
       us,
       false,
       true,
       {{u"<к", 10}, {u"<ку", 10}, {u"<кур", 10}, {u"<r", 10}, {u"<re", 10}, {u"ehh", -15}},
       true},
      {"the other reading begins known words to two letters only",
       u"Gvfs",
       us,
       false,
       true,
       {{u"<п", 10}, {u"<пм", 10}, {u"<g", 10}, {u"<gv", 10}, {u"gvf", -15}},
       false},
      {"a sign where the other reading has a letter", u"{vvv", us, false, true, {}, true},
      {"an apostrophe inside a word", u"it's", us, false, true, {}, false},
      {"a reading with a capital after a small letter is no word's",
       u"H,aTiZ,",
       us,
       false,
       true,
       {{u"<р", 10}, {u"<рб", 10}, {u"<рбф", 10}, {u"<рбфе", 10}},
       false},
      {"the other reading's evidence clearly more",
       u"Дутыьут",
       ru,
       false,
       true,
       {{u"<д", 10},
        {u"<l", 10},
        {u"<le", 10},
        {u"n>", 10},
        {u"en>", 10},
        {u"men>", 10},
        {u"smen>", 10},
        {u"nsmen>", 10}},
       true},
      {"a word still typed, of three letters", u"vcg", us, false, false, {{u"<мсп>", 100}}, false},
      {"a word still typed, of four letters", u"vcgt", us, false, false, {{u"<мспе>", 100}}, true},
      {"a word still typed, of four letters in the other reading", u"{vvv", us, false, false, {}, true},
      // At a sentence's start: only a word that neither reading makes a known word, whose other reading
      // clearly has more evidence, is typed past the switch.
      {"a word neither reading makes a known word, at a sentence's start",
       u"Uheppf",
       us,
       true,
       true,
       {{u"<г", 10}, {u"<гр", 10}, {u"<гру", 10}, {u"<груз", 10}, {u"<u", 10}, {u"<uh", 10}, {u"<uhe", 10}},
       false},
      {"the other reading's evidence clearly more, at a sentence's start",
       u"Rfhgtyrj",
       us,
       true,
       true,
       {{u"<к", 10},
        {u"<ка", 10},
        {u"<кар", 10},
        {u"<карп", 10},
        {u"енко>", 10},
        {u"нко>", 10},
        {u"ко>", 10},
        {u"о>", 10},
        {u"<r", 10}},
       true},
      {"the same while the word is typed", u"Rfhgtyrj", us, true, false, {{u"<карп", 100}}, false},
      {"the other reading a known word, at a sentence's start",
       u"Lf?",
       us,
       true,
       true,
       {{u"<lf>", 37}, {u"<да>", 160}},
       false},
      {"a word in use in both readings, at a sentence's start",
       u"Ns",
       us,
       true,
       true,
       {{u"<ns>", 0}, {u"<ты>", 0}},
       false},
      {"an acronym at a sentence's start", u"TRS", us, true, true, {}, false},
      // A sentence of one word: only a word its layout's language is known to use stays.
      {"a sentence of one word the screen's language does not know",
       u"Фр!",
       ru,
       true,
       true,
       {{u"<ah>", 120}},
       true},
      {"a sentence of one word of the screen's language", u"Lf!", us, true, true, {{u"<lf>", 170}}, false},
  };
  // Every row is checked even after one fails, and the row's name labels each failure.
  for (const switch_case& c : cases)
    EXPECT_EQ(typed_past(c), c.typed_past) << c.name;
}

// The "Lf?" rows try three score pairs. 170 against 160 is vouched for, but 100 against 100 and 37
// against 160 are not, so a tie is not enough. The acronym "TRS" is vouched for even with an empty
// model.
TEST_F(SwitchByHand, AWordIsVouchedForForGoodOnlyAsOneItsLayoutsLanguageIsKnownToUseMore) {
  struct known_case {
    const char* name;
    std::u16string typed;
    os::hkl layout;
    std::vector<fragment> model;
    bool known;
  };
  const known_case cases[] = {
      {"a word of the screen's language", u"Hello", ks::us_english, {{u"<hello>", 150}}, true},
      {"a word used more than its twin", u"Lf?", ks::us_english, {{u"<lf>", 170}, {u"<да>", 160}}, true},
      {"a word used as much as its twin", u"Lf?", ks::us_english, {{u"<lf>", 100}, {u"<да>", 100}}, false},
      {"a word used less than its twin", u"Lf?", ks::us_english, {{u"<lf>", 37}, {u"<да>", 160}}, false},
      {"a name the model does not know", u"Пеласги", ks::russian, {{u"<п", 10}}, false},
      {"a name whose other reading is a word", u"Рут,", ks::russian, {{u"<hen>", 118}}, false},
      {"an acronym", u"TRS", ks::us_english, {}, true},
  };
  for (const known_case& c : cases)
    EXPECT_EQ(known(c.typed, c.layout, c.model), c.known) << c.name;
}

}  // namespace
