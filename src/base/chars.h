#pragma once

#include "base/char_table.h"

// Character classes and lower-casing of single UTF-16 code units, from one table generated from the
// Unicode Character Database, so that every platform gives the same answers. A surrogate half belongs to
// no class and lower-cases to itself.
namespace base {

namespace detail {
inline bool has_class(char16_t c, std::uint8_t cls) {
  return (char_record_of(c).classes & cls) != 0;
}
}  // namespace detail

// Alphabetic: letters of every script (upper, lower, title case, modifier and other letters).
inline bool is_letter(char16_t c) {
  return detail::has_class(c, detail::char_class::letter);
}

inline bool is_upper(char16_t c) {
  return detail::has_class(c, detail::char_class::upper);
}

inline bool is_lower(char16_t c) {
  return detail::has_class(c, detail::char_class::lower);
}

// A decimal digit of any script.
inline bool is_digit(char16_t c) {
  return detail::has_class(c, detail::char_class::digit);
}

// White space: tab, line feed, vertical tab, form feed, carriage return, the space separators and the
// line and paragraph separators.
inline bool is_space(char16_t c) {
  return detail::has_class(c, detail::char_class::space);
}

// Punctuation marks and symbols; in ASCII, the 32 printable characters that are neither letters, digits nor
// the space.
inline bool is_punct(char16_t c) {
  return detail::has_class(c, detail::char_class::punct);
}

// The C0 and C1 control characters.
inline bool is_control(char16_t c) {
  return detail::has_class(c, detail::char_class::control);
}

// The simple lower-case mapping of one unit; the unit itself when it has none.
inline char16_t to_lower(char16_t c) {
  return static_cast<char16_t>(c + detail::char_record_of(c).lower_delta);
}

}  // namespace base
