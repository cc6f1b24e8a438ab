/*
 * Checks that typed_word keeps a reading of its keys for each layout it is asked about, updated as
 * keys are pushed and popped. Each reading must match a fresh read of the whole key list through
 * text_for_scans. The steps cover a dead key that composes, a pair that does not, and a scan code
 * no layout lists.
 */
#include "engine/typed_word.h"

#include <string>
#include <vector>

#include "base/utf.h"
#include "layouts_fixture.h"

namespace {

using namespace engine_test;

class TypedWord : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    // German is installed for its dead keys, and all three layouts are checked after each step.
    install({ks::us_english, ks::russian, ks::german});
  }

  // Each layout's kept reading against the whole word read again, after every step.
  void expect_readings_as_read_again(const typed_word& word, const std::string& step) const {
    for (const os::hkl layout : {ks::us_english, ks::russian, ks::german}) {
      const auto source = libkeyboard::get_input_source(layout);
      EXPECT_EQ(base::utf16_to_utf8(word.reading(source)),
                base::utf16_to_utf8(source->text_for_scans(word.keys())))
          << step << " in the " << source->language() << " layout";
    }
  }
};

TEST_F(TypedWord, ReadingsKeptAsKeysComeAndGoMatchTheWordReadAgain) {
  // Scan codes: 0x29 the German dead circumflex, 0x12 e, 0x0D the German dead acute, 0x2D x, 0x1E a,
  // 0x59 a code no layout lists.
  struct step {
    const char* name;
    std::vector<std::uint32_t> push;
    std::size_t pop;
  };
  // Pushes and pops are ten each, so the word ends empty; "back to the unreadable key" leaves 0x59
  // last, as the fifth key.
  const step steps[] = {
      {"keys of letters", {0x1E, 0x12, 0x2D}, 0},
      {"one taken back", {}, 1},
      {"a dead key and the letter it composes with", {0x29, 0x12}, 0},
      {"the composing letter taken back", {}, 1},
      {"the dead key taken back", {}, 1},
      {"a pair that does not compose", {0x0D, 0x2D}, 0},
      {"a key no layout reads", {0x59}, 0},
      {"keys after it", {0x1E, 0x1E}, 0},
      {"back to the unreadable key", {}, 2},
      {"the unreadable key taken back", {}, 1},
      {"everything taken back", {}, 4},
  };
  typed_word word;
  expect_readings_as_read_again(word, "empty");
  for (const step& s : steps) {
    for (const std::uint32_t scan : s.push)
      word.push_back(libkeyboard::keystroke{scan, 0, 0});
    for (std::size_t i = 0; i < s.pop; ++i)
      word.pop_back();
    expect_readings_as_read_again(word, s.name);
  }
  EXPECT_TRUE(word.empty());
}

TEST_F(TypedWord, ALayoutAskedLateReadsTheKeysTypedBeforeAndClearingEmptiesEveryReading) {
  const auto us = libkeyboard::get_input_source(ks::us_english);
  const auto russian = libkeyboard::get_input_source(ks::russian);
  typed_word word;
  EXPECT_EQ(word.reading(us), u"");
  for (const std::uint32_t scan : {0x22u, 0x23u, 0x30u})  // g h b
    word.push_back(libkeyboard::keystroke{scan, 0, 0});
  // A layout asked about only after keys were typed still reads all of them, and a null source
  // reads as empty.
  EXPECT_EQ(word.reading(us), u"ghb");
  EXPECT_EQ(word.reading(russian), u"при");
  EXPECT_EQ(word.reading(nullptr), u"");
  // Clearing empties the readings kept for every layout asked so far, not only the keys.
  word.clear();
  EXPECT_EQ(word.reading(us), u"");
  EXPECT_EQ(word.reading(russian), u"");
}

}  // namespace
