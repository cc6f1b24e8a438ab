/*
 * Trims whitespace from typed text and builds stripped variants of it; strip_variant trims, drops
 * trailing characters of the set, then leading "(", ")" or "#", and trims again.
 */
#include "kvt/layout/text_variants.h"

#include "base/chars.h"

namespace layout_detection {

const std::u16string strip_set_1 = u"()!_+=";
const std::u16string strip_set_2 = u"[!@$^&**()+? \t\n\r]-";

std::u16string trim(const std::u16string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && base::is_space(text[first]))
    ++first;
  // A text of spaces alone gives an empty string.
  while (last > first && base::is_space(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

// Example: "(abc!)" with strip_set_1 loses ")" and "!" at its end, then "(" at its start, leaving
// "abc".
std::u16string strip_variant(const std::u16string& text, const std::u16string& set) {
  std::u16string r = trim(text);
  std::size_t last = r.size();
  while (last > 0 && set.find(r[last - 1]) != std::u16string::npos)
    --last;
  r.erase(last);
  std::size_t first = 0;
  while (first < r.size() && (r[first] == u'(' || r[first] == u')' || r[first] == u'#'))
    ++first;
  return trim(r.substr(first));
}

}  // namespace layout_detection
