/*
 * Default bodies of the virtual matcher calls: no matches and no pairs.
 */
#include "kvt/layout/matcher.h"

namespace layout_detection {

std::vector<dictionary_match> matcher::match(const std::u16string&, const language_pair&, int) const {
  return {};
}

std::set<language_pair> matcher::language_pairs() const {
  return {};
}

}  // namespace layout_detection
