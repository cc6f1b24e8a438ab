/*
 * Tests typing_context, the buffer that holds the current word as keystrokes and keeps the words
 * finished before it. The fixture drives it the way the engine does: check_word_end runs first and
 * may announce a finished word, which is fed straight back through update, and only then is the
 * key itself applied. The tests cover which characters end a word, which keys break or clear it,
 * the key-state maps, mouse presses, VK folding, and how word_of_reading trims punctuation.
 */
#include "engine/word_buffer.h"

#include "base/utf.h"
#include "engine/actions.h"
#include "layouts_fixture.h"
#include "os/keys.h"
#include "os/messages.h"

namespace {

using namespace engine_test;

class WordBuffer : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    install({ks::us_english, ks::russian});
  }

  // As the engine does: the word end is checked before the key is applied, and an announced end comes back at
  // once.
  void feed(const event_core::key_event& key) {
    // Only a word_finished_event is counted and returned to the buffer. That moves the word into
    // finished_words before the key that ended it is added.
    words.check_word_end(key, [this](const Action* action) {
      if (event_core::exact<event_core::typing::word_finished_event>(action)) {
        ++word_ends;
        words.update(*action);
      }
    });
    words.update(key);
  }

  // keys_for turns the text into the keystrokes that type it in the given layout, US English
  // unless stated.
  void type(const std::u16string& text, os::hkl layout = ks::us_english) {
    for (const auto& key : keys_for(text, layout))
      feed(key);
  }

  // One press is a down and an up, both with the same modifiers.
  void press(std::uint32_t vk, std::uint32_t scan, std::uint32_t modifiers = 0) {
    feed(key(vk, scan, event_core::key_down, ks::us_english, modifiers));
    feed(key(vk, scan, event_core::key_up, ks::us_english, modifiers));
  }

  std::u16string text() const { return words.current_text(); }
  std::vector<std::u16string> finished() const {
    return {words.finished_words.begin(), words.finished_words.end()};
  }

  // Reassigned between table cases so each case starts empty; word_ends is reset alongside it.
  typing_context words;
  int word_ends = 0;
};

// A word ends only when a character that is not a delimiter follows its delimiters. "hello  "
// therefore stays current, and in "a- b" the hyphen and the space both stay with "a".
TEST_F(WordBuffer, WordsEndWhenACharacterFollowsTheirDelimiters) {
  struct typing_case {
    std::u16string typed;
    std::vector<std::u16string> finished;
    std::u16string word;
  };
  const typing_case cases[] = {
      {u"hello w", {u"hello "}, u"w"},
      {u"hello  ", {}, u"hello  "},
      {u"well-known", {u"well-"}, u"known"},
      {u"a--b", {u"a--"}, u"b"},
      {u"a- b", {u"a- "}, u"b"},
      {u"one two three", {u"one ", u"two "}, u"three"},
      {u"Hi, you", {u"Hi, "}, u"you"},
  };
  for (const auto& c : cases) {
    words = typing_context();
    word_ends = 0;
    type(c.typed);
    // Narrows each UTF-16 unit to a char for the failure message, which is enough for these ASCII
    // inputs.
    EXPECT_EQ(finished(), c.finished) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(word_ends, static_cast<int>(c.finished.size()));
    EXPECT_EQ(text(), c.word);
  }
}

// "ghbdtn" is stored as six scan codes. Read through the Russian layout they give "привет". Typing
// "ы" in Russian switches current_source, and the whole word is then read in that layout, giving
// "приветы".
TEST_F(WordBuffer, KeysAreKeptAsScanCodesAndReadInAnyLayout) {
  type(u"ghbdtn");
  EXPECT_EQ(words.word.size(), 6u);
  EXPECT_EQ(words.current_source->hkl(), ks::us_english);
  EXPECT_EQ(libkeyboard::get_input_source(ks::russian)->text_for_scans(words.word.keys()), u"привет");
  type(u"ы", ks::russian);
  EXPECT_EQ(words.current_source->hkl(), ks::russian);
  EXPECT_EQ(text(), u"приветы");
}

TEST_F(WordBuffer, BackspaceRemovesOneKeystroke) {
  type(u"ab");
  // Removes a single keystroke. The two further presses empty the word, and backspace on an empty
  // word neither fails nor announces a word end.
  press(os::vk_back, 0x0E);
  EXPECT_EQ(text(), u"a");
  press(os::vk_back, 0x0E);
  press(os::vk_back, 0x0E);
  EXPECT_TRUE(words.word.empty());
  EXPECT_EQ(word_ends, 0);
}

// "one tw" ends one word at "t", and the arrow announces a second end: 2. Five more presses give
// 7, so only one key of each down/up pair announces an end.
TEST_F(WordBuffer, BreakingKeysEndTheWord) {
  type(u"one tw");
  press(os::vk_left, 0x4B);
  EXPECT_TRUE(words.word.empty());
  EXPECT_TRUE(finished().empty()) << "an arrow reads as a keypad digit, so it empties the finished words";
  EXPECT_EQ(word_ends, 2);
  for (int i = 0; i < 5; ++i)
    press(os::vk_left, 0x4B);
  EXPECT_EQ(word_ends, 7) << "every breaking key announces a word end, also on an empty word";

  type(u"one tw");
  feed(key(os::vk_lcontrol, 0x1D, event_core::key_down, ks::us_english));
  press('Z', 0x2C, event_core::modifier_ctrl);
  feed(key(os::vk_lcontrol, 0x1D, event_core::key_up, ks::us_english, event_core::modifier_ctrl));
  EXPECT_TRUE(words.word.empty());
  // Ctrl+Z clears the current word but keeps the "one " that "t" had already finished.
  EXPECT_EQ(finished(), std::vector<std::u16string>{u"one "}) << "Ctrl+Z types nothing in the US layout";
}

TEST_F(WordBuffer, EnterEndsTheLine) {
  type(u"one two");
  // Enter clears the finished words but joins the current word as "\r", which counts as a word
  // delimiter.
  press(os::vk_return, 0x1C);
  EXPECT_TRUE(finished().empty());
  EXPECT_EQ(text(), u"two\r");
  EXPECT_TRUE(ends_with_word_delimiter(text()));
}

// Esc gives a control character that the application types nothing for: the words around it are those on
// the screen.
TEST_F(WordBuffer, AControlCharacterAddsNothing) {
  // Esc neither ends "hello " nor breaks "wo". The keys on both sides of it form "world" with
  // exactly five keystrokes.
  type(u"hello ");
  press(os::vk_escape, 0x01);
  EXPECT_EQ(text(), u"hello ");
  EXPECT_EQ(word_ends, 0);
  type(u"wo");
  EXPECT_EQ(finished(), std::vector<std::u16string>{u"hello "});
  press(os::vk_escape, 0x01);
  type(u"rld");
  EXPECT_EQ(text(), u"world");
  EXPECT_EQ(words.word.size(), 5u);
}

TEST_F(WordBuffer, KeyStateMaps) {
  type(u"ab");
  feed(key(os::vk_rshift, 0x36, event_core::key_down, ks::us_english));
  // down_keys stores the folded Shift code. raw_down_keys keeps the side-specific code and has no
  // entry for the folded one.
  EXPECT_TRUE(words.down_keys[os::vk_shift]);
  EXPECT_TRUE(words.raw_down_keys[os::vk_rshift]);
  EXPECT_EQ(words.raw_down_keys.count(os::vk_shift), 0u);
  feed(key(os::vk_rshift, 0x36, event_core::key_up, ks::us_english, event_core::modifier_shift));
  EXPECT_FALSE(words.down_keys[os::vk_shift]);
  EXPECT_EQ(text(), u"ab") << "Shift alone changes only the key-state maps";
  EXPECT_EQ(word_ends, 0);
}

// A release does nothing. Only a press clears both the current word and the finished words.
TEST_F(WordBuffer, MousePressEmptiesTheWord) {
  type(u"one tw");
  event_core::mouse_event click;
  click.action = event_core::key_up;
  words.update(click);
  EXPECT_EQ(text(), u"tw");
  click.action = event_core::key_down;
  words.update(click);
  EXPECT_TRUE(words.word.empty());
  EXPECT_TRUE(finished().empty());
}

// Only Control is also held on the test desktop. After a mouse press, Shift's entries are cleared
// from both maps, while Control stays down in both.
TEST_F(WordBuffer, MousePressForgetsReleasesTheHooksMissed) {
  feed(key(os::vk_lshift, 0x2A, event_core::key_down, ks::us_english));
  feed(key(os::vk_lcontrol, 0x1D, event_core::key_down, ks::us_english));
  desktop.key_down(os::vk_lcontrol);
  event_core::mouse_event click;
  click.action = event_core::key_down;
  words.update(click);
  EXPECT_FALSE(words.raw_down_keys[os::vk_lshift]);
  EXPECT_FALSE(words.down_keys[os::vk_shift]);
  EXPECT_TRUE(words.raw_down_keys[os::vk_lcontrol]);
  EXPECT_TRUE(words.down_keys[os::vk_control]);
}

TEST_F(WordBuffer, UnreadableKeysLeaveTheWordAlone) {
  type(u"ab");
  // F1 yields no character, so the word keeps its text and no end is announced.
  press(os::vk_f1, 0x3B);
  EXPECT_EQ(text(), u"ab");
  EXPECT_EQ(word_ends, 0);
}

// Each pair is a VK code and the code fold_vk must give for it. Codes that are already folded,
// like letters, map to themselves.
TEST(WordKeys, Folding) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0x5B, 0x5B}, {0x5C, 0x5B}, {0xA0, 0x10}, {0xA1, 0x10}, {0xA2, 0x11},
      {0xA3, 0x11}, {0xA4, 0x12}, {0xA5, 0x12}, {'A', 'A'},   {0x10, 0x10},
  };
  for (const auto& [vk, folded] : cases)
    EXPECT_EQ(typing_context::fold_vk(vk), folded) << std::hex << vk;
}

// With marks taken from the reading itself, surrounding quotes, brackets, ellipses and end signs
// are trimmed. A reading made only of signs, or an inner hyphen, "+" or "_", stays as it is.
TEST(WordKeys, AReadingIsJudgedAsTheWordBetweenItsPunctuation) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"light.", u"light"},
      {u"light. ", u"light"},
      {u"дела,", u"дела"},
      {u"ltkf?", u"ltkf"},
      {u"why?!\"", u"why"},
      {u"light", u"light"},
      {u"дшпрею", u"дшпрею"},
      {u"well-", u"well-"},
      {u"C++", u"C++"},
      {u"snake_", u"snake_"},
      {u"e.g. ", u"e.g"},
      {u"?", u"?"},
      {u".,; ", u".,; "},
      {u"", u""},
      {u"\"light.\"", u"light"},
      {u"(дела)", u"дела"},
      {u"'Politics", u"Politics"},
      {u"[jhjij", u"jhjij"},
      {u"\"?", u"\"?"},
      {u";fhf", u";fhf"},
      {u"...when", u"when"},
      {u"\u2026when", u"when"},
      {u".If", u"If"},
      {u"(...and", u"and"},
      {u"...", u"..."},
      {u"Іца\", - ", u"Іца"},
      {u"рук - ", u"рук"},
      {u"рук -- ", u"рук"},
      {u"- ", u"- "},
  };
  for (const auto& [reading, word] : cases)
    EXPECT_TRUE(word_of_reading(reading, marks_of(reading)) == word) << base::utf16_to_utf8(reading);
  // The marks passed in decide what is trimmed. Marks of a reading that ends with a letter keep
  // "ve; " whole, and ellipsis marks strip the first three characters of "юююцрут".
  EXPECT_TRUE(word_of_reading(u"ve; ", word_marks{0, 0, false}) == u"ve; ")
      << "the typed reading \"муж \" ends with a letter";
  EXPECT_TRUE(word_of_reading(u"\"ltkf?", word_marks{1, 1, false}) == u"ltkf")
      << "\"дела,\" ends with a comma";
  EXPECT_TRUE(word_of_reading(u"юююцрут", marks_of(u"...when")) == u"црут") << "an ellipsis is no letter";
  EXPECT_TRUE(word_of_reading(u"\"ltkf", marks_of(u"Эдела")) == u"ltkf")
      << "a quotation mark of the other reading";
}

}  // namespace
