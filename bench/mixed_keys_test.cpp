/*
 * Checks mixed_keys_for_line against a table of lines: each case's runs are typed back into text
 * on their own layout, then compared with the expected runs, the scripts of the runs that have
 * one, and the line's own text.
 */
#include "mixed_keys.h"

#include <gtest/gtest.h>

#include "sentence_keys.h"
#include "us_russian_fixture.h"

namespace {

// One row of the table; its name also names the test instance and what PrintTo shows.
struct mixed_case {
  const char* name;
  std::u16string line;
  // Each run as its layout types it, "|" between runs; empty: the line is left out.
  std::u16string runs;
  // The script of each run with a script: 'c' or 'l'.
  std::string scripts;
};

void PrintTo(const mixed_case& c, std::ostream* out) {
  *out << c.name;
}

class mixed_keys : public us_russian_fixture, public ::testing::WithParamInterface<mixed_case> {};

TEST_P(mixed_keys, each_word_is_typed_on_its_scripts_layout) {
  const mixed_case& c = GetParam();
  const auto typed = mixed_keys_for_line(*ru, *us, c.line);
  // An empty expected `runs` means the line must give no keys at all.
  if (c.runs.empty()) {
    EXPECT_FALSE(typed);
    return;
  }
  ASSERT_TRUE(typed);
  std::u16string runs;
  std::string scripts;
  std::u16string text;
  // Space runs carry script::any, so they are read back on the Russian layout and add no letter to
  // `scripts`; that is why "clc" stands for five runs.
  for (const script_run& run : typed->runs) {
    const auto& layout = run.script == script::latin ? *us : *ru;
    if (!runs.empty())
      runs += u'|';
    runs += text_on(layout, run.keys);
    text += text_on(layout, run.keys);
    if (run.script != script::any)
      scripts += run.script == script::latin ? 'l' : 'c';
  }
  EXPECT_EQ(runs, c.runs);
  EXPECT_EQ(scripts, c.scripts);
  // The line's text must equal all its runs' text joined with nothing between, so the text and the
  // keys agree.
  EXPECT_EQ(typed->text, text);
}

INSTANTIATE_TEST_SUITE_P(
    lines,
    mixed_keys,
    ::testing::Values(
        mixed_case{"words_switch_scripts", u"Установите  Python сейчас.", u"Установите| |Python| |сейчас.",
                   "clc"},
        mixed_case{"signs_go_with_the_letter_before", u"модель HSV, и", u"модель| |HSV,| |и", "clc"},
        mixed_case{"opening_marks_go_with_the_first_letter", u"и «fallout»", u"и| |\"fallout\"", "cl"},
        mixed_case{"a_word_of_two_scripts_is_two_runs", u"Python-скрипт", u"Python-|скрипт", "lc"},
        mixed_case{"a_word_without_letters_keeps_the_script_before", u"GNOME — это", u"GNOME| |-| |это",
                   "llc"},
        mixed_case{"a_sign_its_layout_lacks_leaves_the_line_out", u"это 'так'", u"", ""}),
    [](const ::testing::TestParamInfo<mixed_case>& info) { return info.param.name; });

}  // namespace
