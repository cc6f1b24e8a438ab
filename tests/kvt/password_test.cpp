#include <gtest/gtest.h>

#include <string>

#include "kvt/layout/password.h"

namespace {

struct password_case {
  std::u16string text;
  bool expected;
};

TEST(PasswordTest, Shapes) {
  const password_case cases[] = {
      {u"Ab1!xyz", false},        // seven units, whatever they hold
      {u"        ", false},       // trims to nothing
      {u"  abc12!", true},        // judged on the six trimmed characters: small, digits, punctuation
      {u"Abcdefg1", false},       // capitalised word with a digit
      {u"aBcdefg1", true},        // capital not first: capitals and digits
      {u"abcdef1!", true},        // small letters, a digit and punctuation
      {u"ABCDEFG.", true},        // capitals and punctuation, no exempt shape
      {u"(Abcdef)", false},       // a capitalised word between two characters
      {u"A/B/Cabcd", false},      // three slash-separated capitals
      {u"Ghjcg/Abcdef", false},   // a fixed prefix, a slash and a capitalised word
      {u"A.b,,,,,", true},        // one small letter, punctuation, the rest capitals
      {u"abcdefgh", false},       // a plain word
      {u"HELLOWORLD", false},     // capitals only
      {u"hello-world", false},    // small letters and punctuation without a digit
      {u"passw0rd", false},       // small letters and a digit without punctuation
      {u"абвгдежз", false},       // eight letters outside A-Z and a-z count nowhere
      {u"AB\u00E9CD.EF", true},   // a non-ASCII letter among capitals and punctuation
      {u"X/\u0416Abcdef", true},  // a non-ASCII character breaks the exempt shape
  };
  for (const password_case& c : cases)
    EXPECT_EQ(looks_like_password(c.text.data(), c.text.size()), c.expected)
        << ::testing::PrintToString(c.text);
}

TEST(PasswordTest, Utf8IsJudgedOnItsUtf16Form) {
  const std::string cyrillic = "\xD0\xB0\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4\xD0\xB5\xD0\xB6\xD0\xB7";
  EXPECT_FALSE(looks_like_password_utf8(cyrillic.data(), cyrillic.size()));
  const std::string token = "aBcdefg1";
  EXPECT_TRUE(looks_like_password_utf8(token.data(), token.size()));
  const std::string short_token =
      "\xD0\xB0"
      "B1!";
  EXPECT_FALSE(looks_like_password_utf8(short_token.data(), short_token.size()));
}

}  // namespace
