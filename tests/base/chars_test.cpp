/*
 * Checks base's character predicates and to_lower on single UTF-16 units in three ways: against a
 * table of expected answers, against the rule that ASCII punctuation is every printable unit that
 * is neither letter nor digit, and against whole alphabets of capitals and small letters. The
 * table includes units whose classes overlap or are missing. Examples are a letter that is also
 * punctuation, spaces that are also control units, a title-case letter that is neither upper nor
 * lower, caseless letters, a lone surrogate and a noncharacter.
 */
#include "base/chars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of expected answers: one flag per predicate, in the order the test calls them, and the
// unit that to_lower must give.
struct char_case {
  char16_t c;
  bool letter, upper, lower, digit, space, punct, control;
  char16_t lowered;
};

// clang-format off
const char_case cases[] = {
    //  unit     letter upper  lower  digit  space  punct  control  lower-case
    {u'A',       true,  true,  false, false, false, false, false,   u'a'},
    {u'z',       true,  false, true,  false, false, false, false,   u'z'},
    {u'\u00C9',  true,  true,  false, false, false, false, false,   u'\u00E9'},  // É
    {u'\u00DF',  true,  false, true,  false, false, false, false,   u'\u00DF'},  // ß
    {u'\u0130',  true,  true,  false, false, false, false, false,   u'i'},       // İ, simple mapping
    {u'\u0416',  true,  true,  false, false, false, false, false,   u'\u0436'},  // Ж
    {u'\u0401',  true,  true,  false, false, false, false, false,   u'\u0451'},  // Ё
    {u'\u0404',  true,  true,  false, false, false, false, false,   u'\u0454'},  // Є
    {u'\u0407',  true,  true,  false, false, false, false, false,   u'\u0457'},  // Ї
    {u'\u0436',  true,  false, true,  false, false, false, false,   u'\u0436'},  // ж
    {u'\u03A3',  true,  true,  false, false, false, false, false,   u'\u03C3'},  // Σ
    {u'\u03C2',  true,  false, true,  false, false, false, false,   u'\u03C2'},  // ς
    {u'\u0386',  true,  true,  false, false, false, false, false,   u'\u03AC'},  // Ά
    {u'\u01C5',  true,  false, false, false, false, false, false,   u'\u01C6'},  // ǅ, title case
    {u'\u05D0',  true,  false, false, false, false, false, false,   u'\u05D0'},  // א, caseless
    {u'\u4E2D',  true,  false, false, false, false, false, false,   u'\u4E2D'},  // 中, from a range
    {u'\u2126',  true,  true,  false, false, false, false, false,   u'\u03C9'},  // Ohm sign
    {u'\u24B6',  true,  true,  false, false, false, true,  false,   u'\u24D0'},  // Ⓐ, a symbol too
    {u'\uA78D',  true,  true,  false, false, false, false, false,   u'\u0265'},  // large downward delta
    {u'7',       false, false, false, true,  false, false, false,   u'7'},
    {u'\u0663',  false, false, false, true,  false, false, false,   u'\u0663'},  // Arabic-Indic three
    {u' ',       false, false, false, false, true,  false, false,   u' '},
    {u'\t',      false, false, false, false, true,  false, true,    u'\t'},
    {u'\r',      false, false, false, false, true,  false, true,    u'\r'},
    {u'\u00A0',  false, false, false, false, true,  false, false,   u'\u00A0'},  // no-break space
    {u'\u2028',  false, false, false, false, true,  false, false,   u'\u2028'},
    {u'\u3000',  false, false, false, false, true,  false, false,   u'\u3000'},
    {u'\u200B',  false, false, false, false, false, false, false,   u'\u200B'},  // zero width, no space
    {u'-',       false, false, false, false, false, true,  false,   u'-'},
    {u'\u00AB',  false, false, false, false, false, true,  false,   u'\u00AB'},  // «
    {u'\u2014',  false, false, false, false, false, true,  false,   u'\u2014'},  // em dash
    {u'\u2116',  false, false, false, false, false, true,  false,   u'\u2116'},  // №
    {u'\u20AC',  false, false, false, false, false, true,  false,   u'\u20AC'},  // €
    {u'\u0387',  false, false, false, false, false, true,  false,   u'\u0387'},  // Greek ano teleia
    {u'\u0001',  false, false, false, false, false, false, true,    u'\u0001'},
    {u'\u0085',  false, false, false, false, true,  false, true,    u'\u0085'},
    {u'\u0301',  false, false, false, false, false, false, false,   u'\u0301'},  // combining acute
    {u'\xD83D',  false, false, false, false, false, false, false,   u'\xD83D'},  // surrogate half
    {u'\uE000',  false, false, false, false, false, false, false,   u'\uE000'},  // private use
    {u'\uFFFF',  false, false, false, false, false, false, false,   u'\uFFFF'},  // not a character
};
// clang-format on

TEST(Chars, KnownCharactersHaveTheirClassesAndLowerCase) {
  for (const auto& c : cases) {
    // Widened to unsigned so that std::hex prints a failing unit as a hexadecimal number.
    const auto unit = static_cast<unsigned>(c.c);
    EXPECT_EQ(base::is_letter(c.c), c.letter) << std::hex << unit;
    EXPECT_EQ(base::is_upper(c.c), c.upper) << std::hex << unit;
    EXPECT_EQ(base::is_lower(c.c), c.lower) << std::hex << unit;
    EXPECT_EQ(base::is_digit(c.c), c.digit) << std::hex << unit;
    EXPECT_EQ(base::is_space(c.c), c.space) << std::hex << unit;
    EXPECT_EQ(base::is_punct(c.c), c.punct) << std::hex << unit;
    EXPECT_EQ(base::is_control(c.c), c.control) << std::hex << unit;
    // Compared as unsigned, so a failure prints numbers rather than char16_t values.
    EXPECT_EQ(static_cast<unsigned>(base::to_lower(c.c)), static_cast<unsigned>(c.lowered))
        << std::hex << unit;
  }
}

TEST(Chars, AsciiPunctuationIsEveryPrintableNonAlphanumeric) {
  // Covers all 128 ASCII units; the char16_t counter stops at 0x80 without wrapping.
  for (char16_t c = 0; c < 0x80; ++c) {
    const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    // Space (0x20), DEL (0x7F) and every control unit fall outside 0x21 to 0x7E, so none of them
    // may count as punctuation.
    EXPECT_EQ(base::is_punct(c), c > 0x20 && c < 0x7F && !alnum) << static_cast<int>(c);
  }
}

TEST(Chars, AlphabetsLowerCaseToTheirSmallLetters) {
  // Each alphabet lists capitals and small letters at the same positions, so upper[i] must lower
  // to lower[i]; the Greek small list has σ, not final ς, under Σ.
  const struct {
    const char* name;
    std::u16string upper;
    std::u16string lower;
  } alphabets[] = {
      {"latin", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"abcdefghijklmnopqrstuvwxyz"},
      {"russian", u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
      {"ukrainian and belarusian", u"ҐЄІЇЎ", u"ґєіїў"},
      {"greek", u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", u"αβγδεζηθικλμνξοπρστυφχψω"},
  };
  for (const auto& a : alphabets) {
    // ASSERT rather than EXPECT, because unequal lengths would make lower[i] read past its end;
    // the failed assertion ends the whole test at once.
    ASSERT_EQ(a.upper.size(), a.lower.size()) << a.name;
    for (std::size_t i = 0; i < a.upper.size(); ++i) {
      EXPECT_TRUE(base::is_letter(a.upper[i]) && base::is_upper(a.upper[i])) << a.name << " " << i;
      EXPECT_TRUE(base::is_letter(a.lower[i]) && base::is_lower(a.lower[i])) << a.name << " " << i;
      EXPECT_EQ(base::to_lower(a.upper[i]), a.lower[i]) << a.name << " " << i;
      // to_lower must leave small letters unchanged.
      EXPECT_EQ(base::to_lower(a.lower[i]), a.lower[i]) << a.name << " " << i;
    }
  }
}

}  // namespace
