#include <gtest/gtest.h>

#include "engine/input_marker.h"
#include "os/keys.h"
#include "small_model_engine.h"

namespace {

using namespace engine_test;
using kbm_build::dictionary_kind;

constexpr dictionary_kind lower = dictionary_kind::lowercase;

// Anchored whole word, as the model stores complete words.
std::u16string word(const std::u16string& text) {
  return u"\u0002" + text + u"\u0003";
}

class AutoCorrection : public small_model_engine {
 protected:
  void SetUp() override {
    small_model_engine::SetUp();
    record_fixes();
  }

  fix_record to_russian(const std::u16string& typed, const std::u16string& replacement) const {
    return {typed, replacement, ks::us_english, ks::russian, 0, false};
  }

  // The keys the program sent, batch by batch, as (vk, key-up) pairs; every record carries the marker.
  std::vector<std::vector<std::pair<std::uint16_t, bool>>> sent_keys() const {
    std::vector<std::vector<std::pair<std::uint16_t, bool>>> all;
    for (const auto& batch : desktop.input_batches()) {
      std::vector<std::pair<std::uint16_t, bool>> keys;
      for (const auto& input : batch.inputs) {
        EXPECT_EQ(input.extra_info, injected_input_marker);
        keys.emplace_back(input.vk, (input.flags & os::keyeventf_keyup) != 0);
      }
      all.push_back(keys);
    }
    return all;
  }
};

TEST_F(AutoCorrection, AWordIsJudgedFromItsThirdCharacterOrAtItsEnd) {
  struct judging_case {
    const char* name;
    std::vector<fragment> model;
    std::u16string typed;
    std::vector<fix_record> fixes;
  };
  const std::u16string twenty_nine_h(29, u'h');
  const std::u16string twenty_nine_r(29, u'р');
  const judging_case cases[] = {
      {"whole word at its end",
       {{lower, word(u"привет"), 9, true}},
       u"ghbdtn ",
       {to_russian(u"ghbdtn ", u"привет ")}},
      {"a word that reads right is left alone", {{lower, word(u"привет"), 9, true}}, u"hello ", {}},
      {"the third letter decides", {{lower, u"\u0002при", 4, true}}, u"ghb", {to_russian(u"ghb", u"при")}},
      {"two letters wait for the end", {{lower, u"\u0002пр", 4, true}}, u"gh", {}},
      {"two letters at a delimiter", {{lower, word(u"пр"), 4, true}}, u"gh ", {to_russian(u"gh ", u"пр ")}},
      {"two letters at a punctuation mark",
       {{lower, word(u"пр"), 4, true}},
       u"gh!",
       {to_russian(u"gh!", u"пр!")}},
      {"thirty units are judged",
       {{lower, word(twenty_nine_r), 4, true}},
       twenty_nine_h + u" ",
       {to_russian(twenty_nine_h + u" ", twenty_nine_r + u" ")}},
      {"thirty-one units are not", {{lower, word(twenty_nine_r + u"р"), 4, true}}, twenty_nine_h + u"h ", {}},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model(c.model);
    for (const bool passed : type(c.typed))
      EXPECT_TRUE(passed) << c.name;
    EXPECT_EQ(fixes(), c.fixes) << c.name;
    TearDown();
  }
}

TEST_F(AutoCorrection, APerformedFixLeavesTheWordInTheNewLayout) {
  load_model({{lower, word(u"привет"), 9, true}});
  type(u"ghbdtn ");
  ASSERT_EQ(fixes().size(), 1u);
  EXPECT_TRUE(engine.word_fix().auto_fixed());
  EXPECT_EQ(engine.word_fix().last_fixed_text(), u"привет");
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::russian);
  EXPECT_EQ(engine.layout_switched_to()->hkl(), ks::russian);
}

TEST_F(AutoCorrection, EnterIsSentAgainAfterTheCorrectedWord) {
  load_model({{lower, word(u"привет"), 9, true}});
  type(u"ghbdtn");
  desktop.clear_records();
  EXPECT_FALSE(press(os::vk_return, event_core::key_down)) << "the real Enter is swallowed";
  EXPECT_EQ(fixes(), std::vector<fix_record>{to_russian(u"ghbdtn", u"привет")});
  ASSERT_EQ(keys_after().size(), 1u);
  EXPECT_EQ(keys_after()[0].vk, os::vk_return);
  EXPECT_EQ(keys_after()[0].what, swallowed_key::resend::press_and_release)
      << "by the executor, after the text";
  EXPECT_TRUE(sent_keys().empty()) << "the engine itself sends nothing";
  EXPECT_TRUE(press(os::vk_return, event_core::key_up, ks::russian));
  EXPECT_EQ(fixes().size(), 1u);
}

TEST_F(AutoCorrection, AFixTheTargetRefusedChangesNothing) {
  load_model({{lower, word(u"привет"), 9, true}});
  refuse_fixes = true;
  type(u"ghbdtn");
  desktop.clear_records();
  EXPECT_TRUE(press(os::vk_return, event_core::key_down)) << "the user's Enter is not swallowed";
  EXPECT_EQ(fixes().size(), 1u);
  EXPECT_TRUE(sent_keys().empty()) << "Enter is not sent again";
  EXPECT_FALSE(engine.word_fix().auto_fixed());
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::us_english);
  EXPECT_FALSE(engine.layout_switched_to());
}

TEST_F(AutoCorrection, PasswordLikeTextIsTypedAsTheFirstLayoutGivesIt) {
  load_model({});
  type(u"abc12;de", ks::us_english, ks::russian);
  EXPECT_TRUE(fixes().empty()) << "short and outside a field: not a password";

  // A Tab or a click may bring the caret into a field.
  const std::pair<const char*, std::function<void()>> into_a_field[] = {
      {"after a Tab",
       [&] {
         press(os::vk_tab, event_core::key_down);
         press(os::vk_tab, event_core::key_up);
       }},
      // The shortcut after the click (select all) keeps the context capture from starting.
      {"after a click",
       [&] {
         event_core::mouse_event click;
         click.action = event_core::key_down;
         process(click);
         const std::uint32_t a_scan = 0x1E;
         press(os::vk_lcontrol, event_core::key_down, ks::russian);
         for (const std::uint8_t action : {event_core::key_down, event_core::key_up})
           process(in_editor(key('A', a_scan, action, ks::russian, event_core::modifier_ctrl)));
         press(os::vk_lcontrol, event_core::key_up, ks::russian);
       }},
  };
  for (const auto& [name, enter] : into_a_field) {
    SetUp();
    load_model({});
    enter();
    type(u"abc12;de", ks::us_english, ks::russian);
    EXPECT_EQ(fixes(),
              (std::vector<fix_record>{{u"фис12жву", u"abc12;de", ks::russian, ks::us_english, 0, false}}))
        << name;
    type(u"x", ks::us_english, ks::us_english);
    EXPECT_EQ(fixes().size(), 1u) << name << ": the word is left alone from then on";
    TearDown();
  }
}

TEST_F(AutoCorrection, WordsOnTheScreenStayAlthoughTheOtherReadingLooksLikeAPassword) {
  const auto in_a_field = [&] {
    SetUp();
    load_model({{lower, word(u"привет"), 9, true}});
    press(os::vk_tab, event_core::key_down);
    press(os::vk_tab, event_core::key_up);
  };
  in_a_field();
  type(u"@Ghbdtn@?", ks::us_english, ks::russian);
  EXPECT_TRUE(fixes().empty()) << "\"Привет\", stays";

  in_a_field();
  type(u"Ghbdtn2024!", ks::us_english, ks::russian);
  EXPECT_EQ(
      fixes(),
      (std::vector<fix_record>{{u"Привет2024!", u"Ghbdtn2024!", ks::russian, ks::us_english, 0, false}}))
      << "a word with digits is a password typed in the wrong layout";
}

// The phrase is read with the word in both layouts and the readings are weighed against each other, the
// same whichever layout of the pair was installed first.
TEST_F(AutoCorrection, ThePhraseRuleRetypesTheAmbiguousWordsBefore) {
  struct phrase_case {
    const char* name;
    std::int32_t typed_score;
    std::int32_t other_score;
    std::vector<fix_record> fixes;
  };
  const std::vector<fix_record> retyped{{u"ytn ntcn ", u"нет тест ", ks::us_english, ks::russian, 0, true}};
  const phrase_case cases[] = {
      {"the other reading has the evidence", -40, 40, retyped},
      {"the reading on the screen has some, the other clearly more", 5, 40, retyped},
      {"the reading on the screen has some, the other a little more", 5, 15, {}},
      {"the reading on the screen has the evidence", 40, -40, {}},
  };
  const std::vector<os::hkl> orders[] = {{ks::us_english, ks::russian}, {ks::russian, ks::us_english}};
  for (const auto& order : orders) {
    for (const auto& c : cases) {
      SetUp();
      install(order);
      load_model({{lower, word(u"нет"), 0, false},
                  {lower, u"ytn ntcn", c.typed_score, false},
                  {lower, u"нет тест", c.other_score, false}});
      type(u"ytn ");
      EXPECT_TRUE(engine.waiting_phrase().for_decision().mode) << "an ambiguous word starts the phrase";
      type(u"n");
      EXPECT_EQ(engine.waiting_phrase().text(), u"ytn ")
          << "the ambiguous word joined the phrase when the next one began";
      type(u"tcn");
      EXPECT_TRUE(fixes().empty()) << "the phrase is judged with the whole word, at its end";
      type(u" ");
      EXPECT_EQ(fixes(), c.fixes) << c.name << ", " << (order.front() == ks::russian ? "Russian" : "English")
                                  << " installed first";
      EXPECT_FALSE(engine.waiting_phrase().for_decision().mode) << c.name;
      TearDown();
    }
  }
}

// A reading whose summary is neutral leaves the phrase open for the next word, in either layout.
TEST_F(AutoCorrection, ANeutralPhraseReadingLeavesThePhraseOpen) {
  for (const char16_t* neutral : {u"ytn ntcn", u"нет тест"}) {
    SetUp();
    load_model({{lower, word(u"нет"), 0, false}, {lower, neutral, -1000, false}});
    type(u"ytn ntcn ");
    EXPECT_TRUE(fixes().empty()) << base::utf16_to_utf8(neutral);
    EXPECT_TRUE(engine.waiting_phrase().for_decision().mode) << base::utf16_to_utf8(neutral);
    TearDown();
  }
}

// "в" reads as "d" too, and the phrase "d ..." reads as English: a word the model decides for itself still
// takes its ambiguous phrase along, and a phrase never overrules it.
TEST_F(AutoCorrection, AWordDecidedByItselfSettlesThePhraseBeforeIt) {
  struct decided_case {
    const char* name;
    os::hkl active;
    std::vector<fix_record> fixes;
  };
  const decided_case cases[] = {
      {"typed in its own layout, the phrase stays", ks::russian, {}},
      {"typed in the other layout, the phrase is fixed with it",
       ks::us_english,
       {{u"d ljv", u"в дом", ks::us_english, ks::russian, 0, true}}},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model(
        {{lower, word(u"в"), 0, false}, {lower, u"\u0002d", 3, false}, {lower, u"\u0002дом", 9, true}});
    type(u"d ", ks::us_english, c.active);
    EXPECT_TRUE(engine.waiting_phrase().for_decision().mode) << c.name;
    type(u"ljv ", ks::us_english, c.active);
    EXPECT_EQ(fixes(), c.fixes) << c.name;
    EXPECT_FALSE(engine.waiting_phrase().for_decision().mode) << c.name;
    TearDown();
  }
}

// The phrase "в " typed in the Russian layout is read as "d " before the English reading of the word.
TEST_F(AutoCorrection, ThePhraseIsReadInTheFirstLayoutLikeTheWord) {
  load_model({{lower, word(u"в"), 0, false}, {lower, word(u"d ljv"), 100, false}});
  type(u"d ljv ", ks::us_english, ks::russian);
  EXPECT_EQ(fixes(), (std::vector<fix_record>{{u"в дом ", u"d ljv ", ks::russian, ks::us_english, 0, true}}));
}

// The key after "light" is a full stop in one layout and the letter "ю" in the other: each reading is judged
// as its word, "light" against "дшпрею".
TEST_F(AutoCorrection, AWordIsJudgedWithoutThePunctuationAfterIt) {
  struct punctuation_case {
    const char* name;
    std::vector<fragment> model;
    std::u16string typed;
    os::hkl keys_layout;
    os::hkl active;
    std::vector<fix_record> fixes;
  };
  const std::vector<fragment> light = {{lower, word(u"light"), 9, true}, {lower, word(u"дшпрею"), 5, false}};
  const std::vector<fragment> dela = {{lower, word(u"дела"), 9, true}, {lower, word(u"ltkf"), 5, false}};
  const punctuation_case cases[] = {
      {"a full stop that is a letter in the other layout",
       light,
       u"light. ",
       ks::us_english,
       ks::us_english,
       {}},
      {"a comma that is a question mark in the other layout", dela, u"дела, ", ks::russian, ks::russian, {}},
      {"typed in the other layout, the letter is not taken for an end",
       light,
       u"light. ",
       ks::us_english,
       ks::russian,
       {}},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model(c.model);
    type(c.typed, c.keys_layout, c.active);
    EXPECT_EQ(fixes(), c.fixes) << c.name;
    TearDown();
  }
}

TEST_F(AutoCorrection, TwoLeadingCapitalsBecomeOne) {
  struct capitals_case {
    const char* name;
    std::vector<fragment> model;
    std::u16string typed;
    std::vector<fix_record> fixes;
  };
  const capitals_case cases[] = {
      {"in place",
       {{lower, word(u"hello"), 5, false}},
       u"HEllo ",
       {{u"HEllo ", u"Hello ", ks::us_english, ks::us_english, 0, false}}},
      {"known as typed",
       {{lower, word(u"hello"), 5, false}, {dictionary_kind::exact, word(u"HEllo"), 3, false}},
       u"HEllo ",
       {}},
      {"with the switch kept",
       {{lower, word(u"привет"), 9, true}},
       u"GHbdtn ",
       {to_russian(u"GHbdtn ", u"Привет ")}},
      {"at a punctuation mark nothing changes", {{lower, word(u"hello"), 5, false}}, u"HEllo!", {}},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model(c.model);
    type(c.typed);
    EXPECT_EQ(fixes(), c.fixes) << c.name;
    TearDown();
  }
}

TEST_F(AutoCorrection, ContextThatOnlyTheOtherLayoutTypesCorrectsTheWordAtOnce) {
  load_model({});
  const auto keys = keys_for(u"g", ks::us_english);
  start_context_capture(keys[0].vk, u"м");
  desktop.clear_records();
  EXPECT_FALSE(process(in_editor(keys[1]))) << "the key-up that decided is swallowed";
  EXPECT_EQ(fixes(), (std::vector<fix_record>{{u"g", u"п", ks::us_english, ks::russian, 1, false}}));
  ASSERT_EQ(keys_after().size(), 1u);
  EXPECT_EQ(keys_after()[0].vk, static_cast<std::uint32_t>('G'));
  EXPECT_EQ(keys_after()[0].what, swallowed_key::resend::release)
      << "the application gets the swallowed release";
  EXPECT_TRUE(engine.word_fix().last_fixed_text().empty());
  EXPECT_FALSE(engine.word_fix().auto_fixed());

  type(u"h", ks::us_english, ks::russian);
  EXPECT_EQ(fixes().size(), 1u) << "the context now names the current layout";
}

TEST_F(AutoCorrection, NothingIsJudgedWhileBlocked) {
  // Each begins the word "ghb" (its "g" at least) and blocks the decision.
  struct blocked_case {
    const char* name;
    std::function<void()> begin;
  };
  const blocked_case cases[] = {
      {"a letter held back while the selection is checked", [&] { start_context_capture('G'); }},
      {"context being copied",
       [&] {
         start_context_capture('G');
         process(event_core::context::clipboard_changed_event(u"", hooks::foreground_thread_layout()));
       }},
      {"converted by hand, nothing fixed before",
       [&] {
         type(u"g");
         convert_by_pause();
       }},
      {"automatic correction off",
       [&] {
         type(u"g");
         process(toggle_smarttype_action(false, std::nullopt));
       }},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model({{lower, u"\u0002при", 4, true}});
    c.begin();
    type(u"hb");
    EXPECT_TRUE(fixes().empty()) << c.name;
    TearDown();
  }
}

TEST_F(AutoCorrection, KeysOutsideAUsablePairPass) {
  load_model({{lower, u"\u0002при", 4, true}});
  install({ks::us_english, ks::russian, ks::german});
  type(u"ghb", ks::us_english, ks::german);
  EXPECT_TRUE(fixes().empty()) << "typing in a layout outside the pair";
  EXPECT_FALSE(engine.context_machine().enabled);

  type(u"ghb");
  EXPECT_EQ(fixes().size(), 1u) << "back in the pair";
  EXPECT_TRUE(engine.context_machine().enabled);
  EXPECT_EQ(fixes().back().from, ks::us_english) << "the pair chosen is English and Russian";
  EXPECT_EQ(fixes().back().to, ks::russian);
}

}  // namespace
