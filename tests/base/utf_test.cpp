/*
 * Runs table-driven tests of base::utf8_to_utf16 and base::utf16_to_utf8, using both the string
 * and the pointer-and-length overloads. Well-formed text must convert both ways. Ill-formed UTF-8
 * must decode to replacement characters, and lone UTF-16 surrogates must encode as the replacement
 * character. A last test checks that the length argument alone bounds the input, including a null
 * pointer with length zero.
 */
#include "base/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// name labels failures; the other two fields hold the same text in each encoding.
struct utf8_case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// Well-formed text converts both ways; the ill-formed rows convert from UTF-8 only, one U+FFFD per
// maximal subpart of an ill-formed sequence.
const std::vector<utf8_case> well_formed = {
    {"empty", "", u""},
    {"ascii with nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"latin", "Caf\xC3\xA9", u"Caf\u00E9"},
    {"cyrillic", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", u"\u043F\u0440\u0438\u0432\u0435\u0442"},
    {"greek", "\xCE\xB1\xCE\xA9", u"\u03B1\u03A9"},
    {"three bytes", "\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF"},
    {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"first supplementary", "\xF0\x90\x80\x80", u"\U00010000"},
};

// Literals are split where a letter follows a hex escape, because C++ would otherwise read that
// letter as one more hex digit of the escape.
const std::vector<utf8_case> ill_formed = {
    {"lone continuation", "\x80", u"\uFFFD"},
    {"byte that starts nothing",
     "a\xFF"
     "b",
     u"a\uFFFDb"},
    {"F5 and above", "\xF5\x80", u"\uFFFD\uFFFD"},
    {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"overlong four bytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"truncated at the end", "a\xE2\x82", u"a\uFFFD"},
    {"truncated four bytes", "\xF0\x9F\x98", u"\uFFFD"},
    {"truncated before ascii",
     "\xF0\x9F\x98"
     "a",
     u"\uFFFDa"},
    {"truncated before a lead", "\xE2\x82\xE2\x82\xAC", u"\uFFFD\u20AC"},
    {"two-byte lead alone", "\xD0 ", u"\uFFFD "},
    {"Unicode's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
};

TEST(Utf, WellFormedTextConvertsBothWays) {
  for (const auto& c : well_formed) {
    EXPECT_EQ(base::utf8_to_utf16(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(base::utf16_to_utf8(c.utf16), c.utf8) << c.name;
    // The explicit size keeps the embedded NUL of the "ascii with nul" row, so the pointer
    // overloads must stop by length, not at a terminator.
    EXPECT_EQ(base::utf8_to_utf16(c.utf8.data(), c.utf8.size()), c.utf16) << c.name;
    EXPECT_EQ(base::utf16_to_utf8(c.utf16.data(), c.utf16.size()), c.utf8) << c.name;
  }
}

TEST(Utf, IllFormedUtf8BecomesReplacementCharacters) {
  for (const auto& c : ill_formed)
    EXPECT_EQ(base::utf8_to_utf16(c.utf8), c.utf16) << c.name;
}

// In "two highs then a low" the first high surrogate has no low after it and becomes U+FFFD, while
// the second pairs with the low and encodes as one four-byte sequence.
TEST(Utf, LoneSurrogatesBecomeTheReplacementCharacter) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"high alone", u"\xD83D", "\xEF\xBF\xBD"},
      {"low alone", u"\xDE00", "\xEF\xBF\xBD"},
      {"high before text", std::u16string{0xD83D, u'a'},
       "\xEF\xBF\xBD"
       "a"},
      {"low before high", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs then a low", std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(base::utf16_to_utf8(c.utf16), c.utf8) << c.name;
}

TEST(Utf, LengthBoundsTheInput) {
  const char bytes[] = "\xD0\xBF\xD1\x80";
  // Length 3 keeps the first two-byte sequence whole and cuts the second after its lead byte,
  // which decodes to one U+FFFD.
  EXPECT_EQ(base::utf8_to_utf16(bytes, 3), u"\u043F\uFFFD");
  const char16_t units[] = u"\U0001F600";
  // Length 1 keeps only the high half of the surrogate pair, which converts as a lone surrogate.
  EXPECT_EQ(base::utf16_to_utf8(units, 1), "\xEF\xBF\xBD");
  // A null pointer with zero length must give an empty result.
  EXPECT_EQ(base::utf8_to_utf16(nullptr, 0), u"");
  EXPECT_EQ(base::utf16_to_utf8(nullptr, 0), "");
}

}  // namespace
