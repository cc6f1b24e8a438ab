/*
 * Tests the correction helpers that take a term apart from its signs. core_of_term returns the
 * shown and other cores, the shown core, and counts of closing quotes and trailing digits.
 * without_sign_letters drops signs that appear as letters in one reading and as signs in the
 * other. Each case is checked field by field and named in the failure message.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "engine/correction/word_core.h"

namespace {

// One expected result of core_of_term: both core readings, the shown core, and the closing-quote
// and digit counts.
struct term_case {
  const char* name;
  std::u16string shown;
  std::u16string other;
  bool compound_part;
  std::u16string core_shown;
  std::u16string core_other;
  std::u16string shown_core;
  std::size_t closing_quote;
  std::size_t number;
};

TEST(WordCore, ATermIsJudgedWithoutTheSignsAroundIt) {
  // In "ЬЗ3б " against "MP3, ", the digit 3 is removed from both readings and counted as number 1.
  // The comma's letter "б" stays in the shown reading's core but not in the shown core, giving
  // "ЬЗб" and "ЬЗ".
  const term_case cases[] = {
      {"a word and its space", u"Штлысфзу ", u"Inkscape ", false, u"Штлысфзу", u"Inkscape", u"Штлысфзу", 0,
       0},
      {"an end sign shown as a letter", u"Щксфю ", u"Orca. ", false, u"Щксфю", u"Orca", u"Щксф", 0, 0},
      {"quotation marks shown as letters", u"ЄпувшеЄ ", u"\"gedit\" ", false, u"пувшеЄ", u"gedit", u"пувше",
       1, 0},
      {"quotation marks and an end sign", u"ЄпувшеЄю ", u"\"gedit\". ", false, u"пувшеЄю", u"gedit", u"пувше",
       2, 0},
      {"an opening mark alone stays", u"ЄЛТ ", u"\"KN ", false, u"ЄЛТ", u"\"KN", u"ЄЛТ", 0, 0},
      {"a compound's first part", u"ЗВА-", u"PDF-", true, u"ЗВА", u"PDF", u"ЗВА", 0, 0},
      {"a trailing number", u"ЦЗФ2 ", u"WPA2 ", false, u"ЦЗФ", u"WPA", u"ЦЗФ", 0, 1},
      {"a trailing number before an end sign", u"ЬЗ3б ", u"MP3, ", false, u"ЬЗб", u"MP", u"ЬЗ", 0, 1},
      {"marks before the word are marks there too", u"(Цш-Аш) ", u"(Wi-Fi) ", false, u"Цш-Аш", u"Wi-Fi",
       u"Цш-Аш", 0, 0},
  };
  for (const auto& c : cases) {
    const term_core core = core_of_term(c.shown, c.other, marks_of(c.shown), c.compound_part);
    EXPECT_EQ(base::utf16_to_utf8(core.readings.shown), base::utf16_to_utf8(c.core_shown)) << c.name;
    EXPECT_EQ(base::utf16_to_utf8(core.readings.other), base::utf16_to_utf8(c.core_other)) << c.name;
    EXPECT_EQ(base::utf16_to_utf8(core.shown_core), base::utf16_to_utf8(c.shown_core)) << c.name;
    EXPECT_EQ(core.closing_quote, c.closing_quote) << c.name;
    EXPECT_EQ(core.number, c.number) << c.name;
  }
}

// A letter is stripped only where the other reading has a sign at the same position. Readings of
// different lengths (9 against 8 here) are returned unchanged.
TEST(WordCore, SignsShownAsLettersAreTakenOffBothReadings) {
  struct sign_case {
    const char* name;
    std::u16string shown;
    std::u16string other;
    std::u16string core_shown;
    std::u16string core_other;
  };
  const sign_case cases[] = {
      {"an end sign", u"Ірщецуддю ", u"Shotwell. ", u"Ірщецудд ", u"Shotwell "},
      {"quotation marks", u"ЄШтлісфзуЄ", u"\"Inkscape\"", u"Штлісфзу", u"Inkscape"},
      {"signs that are signs on the screen too", u"Inkscape.", u"Штлысфзую", u"Inkscape.", u"Штлысфзую"},
      {"readings of other lengths", u"Ірщецуддю", u"Shotwell", u"Ірщецуддю", u"Shotwell"},
  };
  for (const auto& c : cases) {
    const reading_pair core = without_sign_letters(c.shown, c.other);
    EXPECT_EQ(base::utf16_to_utf8(core.shown), base::utf16_to_utf8(c.core_shown)) << c.name;
    EXPECT_EQ(base::utf16_to_utf8(core.other), base::utf16_to_utf8(c.core_other)) << c.name;
  }
}

}  // namespace
