#include <gtest/gtest.h>

#include "os/keys.h"
#include "small_model_engine.h"

namespace {

using namespace engine_test;
using kbm_build::dictionary_kind;

constexpr dictionary_kind lower = dictionary_kind::lowercase;

class Feedback : public small_model_engine {
 protected:
  // The classifier's verdict on the keys of "ghbdtn" read in both layouts.
  std::string verdict_on_greeting() const {
    classify_request request;
    request.a = rendered_word{"en", u"ghbdtn"};
    request.b = rendered_word{"ru", u"привет"};
    return classifier->classify(request, true).language;
  }

  void convert_by_hand() { convert_by_pause(); }
};

TEST_F(Feedback, APerformedFixIsRemembered) {
  load_model({});
  type(u"vb");
  fix_mistyped_layout_action word(u"ghbdtn ", u"привет ", ks::us_english, ks::russian);
  process(word);
  EXPECT_TRUE(engine.word_fix().auto_fixed());
  EXPECT_EQ(engine.word_fix().last_fixed_text(), u"привет") << "without its space";
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::russian);

  convert_by_hand();
  ASSERT_TRUE(engine.correction_by_hand().converted());
  fix_mistyped_layout_action context(u"vbh", u"мир", ks::russian, ks::us_english);
  context.kind = 1;
  process(context);
  EXPECT_TRUE(engine.word_fix().auto_fixed()) << "a fix from the context leaves the word's state";
  EXPECT_TRUE(engine.correction_by_hand().converted());
  EXPECT_TRUE(engine.word_fix().last_fixed_text().empty());
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::us_english);
}

TEST_F(Feedback, ThePhraseKeepsAmbiguousWordsUntilABreak) {
  struct phrase_case {
    const char* name;
    std::function<void()> then;
    std::u16string phrase;
    bool mode;
  };
  const phrase_case cases[] = {
      {"the next word begins", [&] { type(u"n"); }, u"ytn ", true},
      {"a word without letters joins", [&] { type(u"12 n"); }, u"ytn 12 ", true},
      {"a line break ends it",
       [&] {
         type(u"12");
         press(os::vk_return, event_core::key_down);
         press(os::vk_return, event_core::key_up);
         type(u"n");
       },
       u"", false},
      {"a breaking key ends it, not adding the word before again",
       [&] {
         type(u"ns ");
         press(os::vk_left, event_core::key_down);
       },
       u"", false},
      {"a click ends it",
       [&] {
         event_core::mouse_event click;
         click.action = event_core::key_down;
         process(click);
       },
       u"", false},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model({{lower, u"\u0002нет\u0003", 0, false}, {lower, u"\u0002ты\u0003", 0, false}});
    type(u"ytn ");
    ASSERT_TRUE(engine.waiting_phrase().for_decision().pending) << c.name;
    c.then();
    EXPECT_EQ(engine.waiting_phrase().text(), c.phrase) << c.name;
    EXPECT_EQ(engine.waiting_phrase().for_decision().mode, c.mode) << c.name;
    TearDown();
  }
}

TEST_F(Feedback, FinishedWordsAreBounded) {
  load_model({});
  for (int i = 0; i < 50; ++i)
    type(u"ab ");
  EXPECT_EQ(engine.typing().finished_words.size(), typing_context::kept_finished_words);
  EXPECT_EQ(engine.typing().finished_words.back(), u"ab ");
}

TEST_F(Feedback, AnUndoneCorrectionIsLearnedWhenTheWordIsTypedAgain) {
  load_model({{lower, u"\u0002привет\u0003", 9, false}});
  type(u"ghbdtn ");
  ASSERT_EQ(engine.word_fix().last_fixed_text(), u"привет");
  for (int i = 0; i < 7; ++i) {
    press(os::vk_back, event_core::key_down, ks::russian);
    press(os::vk_back, event_core::key_up, ks::russian);
  }
  EXPECT_TRUE(engine.correction_by_hand().by_backspace());
  EXPECT_EQ(engine.typing().current_source->hkl(), ks::us_english);
  type(u"ghbdtn a");
  EXPECT_EQ(verdict_on_greeting(), "en") << "learned at once";
  EXPECT_FALSE(engine.correction_by_hand().converted());
}

// Words are judged without the punctuation after them, and learned so: "light." is learned as "light".
TEST_F(Feedback, AWordBeforePunctuationIsLearnedAsTheWord) {
  record_fixes();
  load_model({{lower, u"\u0002дшпрею\u0003", 9, false}});
  type(u"light. ");
  ASSERT_EQ(fixes().size(), 1u);
  for (int i = 0; i < 7; ++i) {
    press(os::vk_back, event_core::key_down, ks::russian);
    press(os::vk_back, event_core::key_up, ks::russian);
  }
  ASSERT_EQ(engine.typing().current_source->hkl(), ks::us_english);
  type(u"light. a light. ");
  EXPECT_EQ(fixes().size(), 1u) << "typed again, the learned word stays";
}

TEST_F(Feedback, AConversionBackIsLearnedOnItsSecondOccurrence) {
  struct learning_case {
    const char* name;
    // Typed after the conversion, before the word ends.
    std::u16string typed_on;
    int occurrences;
    std::string verdict;
  };
  const learning_case cases[] = {
      {"once", u"", 1, "ru"},
      {"twice", u"", 2, "en"},
      {"the word no longer reads as the fix", u"\by ", 2, "ru"},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model({{lower, u"\u0002привет\u0003", 9, false}});
    for (int i = 0; i < c.occurrences; ++i) {
      type(u"ghbdtn ");
      ASSERT_EQ(engine.word_fix().last_fixed_text(), u"привет") << c.name;
      convert_by_hand();
      for (const char16_t key : c.typed_on) {
        if (key == u'\b') {
          press(os::vk_back, event_core::key_down);
          press(os::vk_back, event_core::key_up);
        } else {
          type(std::u16string(1, key));
        }
      }
      type(u"a ");
    }
    EXPECT_EQ(verdict_on_greeting(), c.verdict) << c.name;
    TearDown();
  }
}

// The engine holds back the letter that began the capture; the keys after it are held at the hook, so any
// that reaches the engine passes.
TEST_F(Feedback, TheLetterThatBeginsACopyIsHeldBack) {
  for (const bool copying : {false, true}) {
    SetUp();
    load_model({});
    std::vector<event_core::context::restore_cursor_action> restores;
    on_action = [&](const Action& action) {
      if (const auto* restore = event_core::exact<event_core::context::restore_cursor_action>(&action))
        restores.push_back(*restore);
    };
    type(u"a");
    const auto keys = keys_for(u"bc", ks::us_english);
    press(os::vk_left, event_core::key_down);
    press(os::vk_left, event_core::key_up);
    EXPECT_FALSE(process(in_editor(keys[0]))) << "the key-down is held back";
    if (copying)
      process(event_core::context::clipboard_changed_event(u"", hooks::foreground_thread_layout()));
    EXPECT_TRUE(process(in_editor(keys[1]))) << "its key-up passes";
    EXPECT_TRUE(process(in_editor(keys[2]))) << "a later key passes";
    EXPECT_TRUE(restores.empty()) << "held until the capture ends";
    if (!copying)
      process(event_core::context::clipboard_changed_event(u"", hooks::foreground_thread_layout()));
    process(event_core::context::clipboard_changed_event(u"x", hooks::foreground_thread_layout()));
    ASSERT_EQ(restores.size(), 1u) << copying;
    ASSERT_EQ(restores[0].keys.size(), 1u) << copying;
    EXPECT_EQ(restores[0].keys[0].vk, static_cast<std::uint32_t>('B'));
    EXPECT_EQ(restores[0].keys[0].scan_code, 0x30u);
    TearDown();
  }
}

// Automatic switching turned off while the copy runs: the held letter goes out at once, and nothing is
// selected back, for no copy may have selected anything.
TEST_F(Feedback, ACaptureCutShortLetsItsLetterGo) {
  load_model({});
  type(u"a");
  start_context_capture('B');
  std::vector<event_core::context::restore_cursor_action> restores;
  on_action = [&](const Action& action) {
    if (const auto* restore = event_core::exact<event_core::context::restore_cursor_action>(&action))
      restores.push_back(*restore);
  };
  process(toggle_smarttype_action(false, std::nullopt));
  ASSERT_EQ(restores.size(), 1u);
  ASSERT_EQ(restores[0].keys.size(), 1u);
  EXPECT_EQ(restores[0].keys[0].vk, static_cast<std::uint32_t>('B'));
  EXPECT_FALSE(restores[0].select_back);
  process(toggle_smarttype_action(false, std::nullopt));
  EXPECT_EQ(restores.size(), 1u) << "the letter went out once";
}

}  // namespace
