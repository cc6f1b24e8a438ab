#include "engine/correction/word_core.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/pair_choice.h"

namespace {

// The length of the number that ends a reading of letters followed by digits; 0 for any other reading.
std::size_t trailing_number_length(const std::u16string& text) {
  std::size_t start = text.size();
  while (start > 0 && base::is_digit(text[start - 1]))
    --start;
  const bool letters_before =
      start > 0 && std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start),
                               [](char16_t c) { return base::is_letter(c); });
  return letters_before ? text.size() - start : 0;
}

// The length of the closing quotation mark, and the end sign after it, of a reading that opens with a
// quotation mark where the screen shows a letter; 0 when the reading is not so enclosed.
std::size_t closing_quote_length(const std::u16string& shown, const std::u16string& other) {
  if (other.size() <= 2 || !opens_with_quote_shown_as_letter(shown, other))
    return 0;
  if (other.back() == other[0])
    return 1;
  return other[other.size() - 2] == other[0] && is_end_punctuation(other.back()) ? 2 : 0;
}

}  // namespace

bool opens_with_quote_shown_as_letter(const std::u16string& shown, const std::u16string& other) {
  return !shown.empty() && !other.empty() && (other[0] == u'"' || other[0] == u'\'') &&
         base::is_letter(shown[0]);
}

void drop_marks(reading_pair& word, const word_marks& shown_marks) {
  word.shown = trim_spaces(word_of_reading(word.shown, shown_marks));
  word.other = trim_spaces(word.other);
  std::u16string& other = word.other;
  if (shown_marks.opening > 0 && other.size() > shown_marks.opening &&
      std::none_of(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(shown_marks.opening),
                   [](char16_t c) { return base::is_letter(c); }))
    other.erase(0, shown_marks.opening);
}

void drop_compound_hyphen(reading_pair& word) {
  for (std::u16string* part : {&word.shown, &word.other})
    if (!part->empty() && part->back() == u'-')
      part->pop_back();
}

std::size_t drop_quotes_shown_as_letters(reading_pair& word) {
  const std::size_t closing = closing_quote_length(word.shown, word.other);
  if (closing > 0) {
    word.shown.erase(0, 1);
    word.other = word.other.substr(1, word.other.size() - 1 - closing);
  }
  return closing;
}

void drop_end_sign_there(reading_pair& word) {
  if (!word.other.empty() && is_end_punctuation(word.other.back()))
    word.other.pop_back();
}

void drop_end_sign_shown_as_letter(reading_pair& word) {
  if (word.shown.size() != word.other.size())
    return;
  std::size_t end = word.shown.size();
  while (end > 0 && base::is_space(word.shown[end - 1]))
    --end;
  if (end > 1 && is_end_punctuation(word.other[end - 1]) && base::is_letter(word.shown[end - 1])) {
    word.shown.erase(end - 1, 1);
    word.other.erase(end - 1, 1);
  }
}

void drop_opening_quote_shown_as_letter(reading_pair& word) {
  if (word.shown.size() > 1 && opens_with_quote_shown_as_letter(word.shown, word.other)) {
    word.shown.erase(0, 1);
    word.other.erase(0, 1);
  }
}

std::size_t drop_trailing_number(reading_pair& word) {
  std::u16string& shown = word.shown;
  std::u16string& other = word.other;
  const std::size_t number = trailing_number_length(other);
  if (number > 0 && shown.size() >= other.size() &&
      shown.compare(other.size() - number, number, other, other.size() - number, number) == 0) {
    shown.erase(other.size() - number, number);
    other.erase(other.size() - number);
  }
  return number;
}

reading_pair without_sign_letters(const std::u16string& shown, const std::u16string& other) {
  reading_pair word{shown, other};
  if (shown.size() != other.size())
    return word;
  drop_end_sign_shown_as_letter(word);
  drop_opening_quote_shown_as_letter(word);
  return word;
}

term_core core_of_term(const std::u16string& shown,
                       const std::u16string& other,
                       const word_marks& shown_marks,
                       bool compound_part) {
  term_core core;
  core.readings = {shown, other};
  reading_pair& word = core.readings;
  drop_marks(word, shown_marks);
  if (compound_part)
    drop_compound_hyphen(word);
  if (shown_marks.opening == 0)
    core.closing_quote = drop_quotes_shown_as_letters(word);
  if (core.closing_quote == 0)
    drop_end_sign_there(word);
  core.number = drop_trailing_number(word);
  core.shown_core = word.shown.substr(0, std::min(word.shown.size(), word.other.size()));
  return core;
}
