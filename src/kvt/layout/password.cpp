#include "kvt/layout/password.h"

#include <string>

#include <boost/regex.hpp>

#include "base/chars.h"
#include "base/utf.h"
#include "kvt/layout/text_variants.h"

namespace {

// The exemptions of the capital-and-punctuation rule: a capitalised word between two characters, and
// three shapes of slash-separated capitals.
const boost::regex capitalised_between(R"(^.[A-Z][a-z]+.$)");
const boost::regex three_capitals(R"(^[A-Z]/[A-Z]/[A-Z][a-z\[\];',.]+$)");
const boost::regex prefixed_capital(R"(^([A-Za-z\<]|ek|gun|gth|ghjcg|Ek|Gth|Ghjcg)/[A-Z][a-z\[\];',.]+$)");

// The patterns hold only ASCII, and a character outside ASCII can only meet their ".": each unit is matched
// as itself when it is ASCII and as one placeholder control character otherwise, so that every unit stays
// one character.
std::string pattern_text(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s)
    out += c < 0x80 ? static_cast<char>(c) : '\x1A';
  return out;
}

bool is_small(char16_t c) {
  return c >= u'a' && c <= u'z';
}
bool is_capital(char16_t c) {
  return c >= u'A' && c <= u'Z';
}
bool is_ascii_digit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool exempt_shape(const std::u16string& s) {
  const std::string text = pattern_text(s);
  return boost::regex_match(text, capitalised_between) || boost::regex_match(text, prefixed_capital) ||
         boost::regex_match(text, three_capitals);
}

}  // namespace

bool looks_like_password(const char16_t* text, std::size_t size) {
  if (size < 8)
    return false;
  const std::u16string s = layout_detection::trim(std::u16string(text, size));
  std::size_t small = 0, capitals = 0, digits = 0, punctuation = 0;
  for (char16_t c : s) {
    if (is_small(c))
      ++small;
    else if (is_capital(c))
      ++capitals;
    else if (is_ascii_digit(c))
      ++digits;
    else if (base::is_punct(c))
      ++punctuation;
  }
  const bool cap = !s.empty() && is_capital(s.front()) && capitals == 1;
  if (capitals > 0 && digits > 0 && !cap)
    return true;
  if (capitals > 0 && punctuation > 0 && !cap && !exempt_shape(s))
    return true;
  if (small > 0 && digits > 0 && punctuation > 0)
    return true;
  return small == 1 && punctuation > 1 && capitals + punctuation + 1 == s.size();
}

bool looks_like_password_utf8(const char* text, std::size_t size) {
  const std::u16string wide = base::utf8_to_utf16(text, size);
  return looks_like_password(wide.data(), wide.size());
}
