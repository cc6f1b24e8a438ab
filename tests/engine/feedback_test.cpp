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

  void set_last_focus() {
    engine.word_buffer.last_pid = editor.process;
    engine.word_buffer.last_windows.add(editor.window);
  }
};

TEST_F(Feedback, APerformedFixIsRemembered) {
  load_model({});
  fix_mistyped_layout_action word(u"ghbdtn ", u"привет ", ks::us_english, ks::russian);
  process(word);
  EXPECT_TRUE(engine.auto_fixed);
  EXPECT_EQ(engine.last_fixed_text, u"привет") << "without its space";
  EXPECT_EQ(engine.word_buffer.current_source->hkl(), ks::russian);

  engine.manual_converted = true;
  fix_mistyped_layout_action context(u"vbh", u"мир", ks::russian, ks::us_english);
  context.kind = 1;
  process(context);
  EXPECT_TRUE(engine.auto_fixed) << "a fix from the context leaves the word's state";
  EXPECT_TRUE(engine.manual_converted);
  EXPECT_TRUE(engine.last_fixed_text.empty());
  EXPECT_EQ(engine.word_buffer.current_source->hkl(), ks::us_english);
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
    ASSERT_TRUE(engine.phrase_pending) << c.name;
    c.then();
    EXPECT_EQ(engine.phrase, c.phrase) << c.name;
    EXPECT_EQ(engine.phrase_mode, c.mode) << c.name;
    TearDown();
  }
}

TEST_F(Feedback, FinishedWordsAreBounded) {
  load_model({});
  for (int i = 0; i < 50; ++i)
    type(u"ab ");
  EXPECT_EQ(engine.word_buffer.finished_words.size(), typing_context::kept_finished_words);
  EXPECT_EQ(engine.word_buffer.finished_words.back(), u"ab ");
}

TEST_F(Feedback, AnUndoneCorrectionIsLearnedWhenTheWordIsTypedAgain) {
  load_model({{lower, u"\u0002привет\u0003", 9, false}});
  type(u"ghbdtn ");
  ASSERT_EQ(engine.last_fixed_text, u"привет");
  for (int i = 0; i < 7; ++i) {
    press(os::vk_back, event_core::key_down, ks::russian);
    press(os::vk_back, event_core::key_up, ks::russian);
  }
  EXPECT_TRUE(engine.undone_by_backspace);
  EXPECT_EQ(engine.word_buffer.current_source->hkl(), ks::us_english);
  type(u"ghbdtn a");
  EXPECT_EQ(verdict_on_greeting(), "en") << "learned at once";
  EXPECT_FALSE(engine.manual_converted);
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
  ASSERT_EQ(engine.word_buffer.current_source->hkl(), ks::us_english);
  type(u"light. a light. ");
  EXPECT_EQ(fixes().size(), 1u) << "typed again, the learned word stays";
}

TEST_F(Feedback, AConversionBackIsLearnedOnItsSecondOccurrence) {
  struct learning_case {
    const char* name;
    std::u16string last_fixed;
    int occurrences;
    std::string verdict;
  };
  const learning_case cases[] = {
      {"once", u"привет", 1, "ru"},
      {"twice", u"привет", 2, "en"},
      {"other letter case", u"Привет", 2, "ru"},
  };
  for (const auto& c : cases) {
    SetUp();
    load_model({{lower, u"\u0002привет\u0003", 9, false}});
    set_last_focus();
    for (int i = 0; i < c.occurrences; ++i) {
      type(u"ghbdt");
      engine.manual_converted = true;
      engine.last_fixed_text = c.last_fixed;
      type(u"n a ");
    }
    EXPECT_EQ(verdict_on_greeting(), c.verdict) << c.name;
    TearDown();
  }
}

// The engine holds back the letter that began the capture; the keys after it are held at the hook, so any
// that reaches the engine passes.
TEST_F(Feedback, TheLetterThatBeginsACopyIsHeldBack) {
  load_model({});
  type(u"a");
  for (const auto state : {context_state::checking_selection, context_state::copying_context}) {
    engine.captured_keys.clear();
    engine.context.state = state;
    const auto keys = keys_for(u"bc", ks::us_english);
    EXPECT_FALSE(process(in_editor(keys[0]))) << "the key-down is held back";
    EXPECT_TRUE(process(in_editor(keys[1]))) << "its key-up passes";
    EXPECT_TRUE(process(in_editor(keys[2]))) << "a later key passes";
    ASSERT_EQ(engine.captured_keys.size(), 1u);
    EXPECT_EQ(engine.captured_keys[0].vk, static_cast<std::uint32_t>('B'));
    EXPECT_EQ(engine.captured_keys[0].scan_code, 0x30u);
  }
  engine.captured_keys.clear();
}

// Automatic switching turned off while the copy runs: the held letter goes out at once, and nothing is
// selected back, for no copy may have selected anything.
TEST_F(Feedback, ACaptureCutShortLetsItsLetterGo) {
  load_model({});
  type(u"a");
  engine.context.state = context_state::checking_selection;
  const auto keys = keys_for(u"b", ks::us_english);
  EXPECT_FALSE(process(in_editor(keys[0])));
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
  EXPECT_TRUE(engine.captured_keys.empty());
}

}  // namespace
