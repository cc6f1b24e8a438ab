#pragma once

#include <string>

namespace layout_detection {

// The text without leading and trailing white space.
std::u16string trim(const std::u16string& text);

// The characters that the first and the second strip variant remove from a word's end.
extern const std::u16string strip_set_1;
extern const std::u16string strip_set_2;

// Trims the text, removes trailing characters of the set and leading "(", ")" or "#", and trims again.
std::u16string strip_variant(const std::u16string& text, const std::u16string& set);

}  // namespace layout_detection
