#include "engine/correction/word_shape.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"
#include "kvt/layout/password.h"

namespace {

// Single letters joined by full stops ("i.e", "N.Y", "т.е"): an abbreviation, whose other reading only
// looks like a word because the full stop is a letter there.
bool is_abbreviation(const std::u16string& word) {
  if (word.size() < 3)
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const bool letter_place = i % 2 == 0;
    if (letter_place ? !base::is_letter(word[i]) : word[i] != u'.')
      return false;
  }
  return word.size() % 2 == 1;
}

}  // namespace

bool ends_with_punctuation(const std::u16string& text) {
  return !text.empty() && is_end_punctuation(text.back());
}

bool ends_with_letter_apostrophe(const std::u16string& text) {
  return text.size() >= 2 && (text.back() == u'\'' || text.back() == u'\u2019') &&
         base::is_letter(text[text.size() - 2]);
}

bool is_number_ending(const typing_context& typed) {
  if (!typed.end_recorded || typed.finished_words.empty())
    return false;
  const std::u16string& before = typed.finished_words.back();
  return before.size() >= 2 && before.back() == u'-' && base::is_digit(before[before.size() - 2]);
}

bool is_prefix(const std::u16string& prefix, const std::u16string& text) {
  return text.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= text.size();
}

bool is_initial(const std::u16string& text) {
  const std::u16string word = trim_spaces(text);
  return word.size() == 2 && base::is_letter(word[0]) && word[1] == u'.';
}

bool is_number_or_abbreviation(const std::u16string& text, const word_marks& marks) {
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return c == u'.' || base::is_digit(c); }))
    return false;
  const std::u16string word = word_of_reading(text, marks);
  return (!word.empty() && base::is_digit(word.front())) || is_abbreviation(word);
}

bool ends_in_opening_bracket(const std::u16string& text) {
  const std::size_t end = word_end_in(text);
  return end >= 2 && (text[end - 1] == u'[' || text[end - 1] == u'{') && base::is_letter(text[end - 2]);
}

bool end_signs_are_letters_there(const std::u16string& shown,
                                 const std::u16string& other,
                                 const word_marks& marks) {
  if (marks.closing == 0 || other.size() != shown.size() || ends_in_opening_bracket(shown))
    return false;
  std::size_t end = shown.size();
  while (end > 0 && base::is_space(shown[end - 1]))
    --end;
  for (std::size_t i = end - std::min(marks.closing, end); i < end; ++i)
    if (base::is_letter(other[i]))
      return true;
  return false;
}

std::size_t words_in(const std::u16string& run) {
  std::size_t words = 0;
  for (std::size_t i = 0; i < run.size(); ++i)
    words += !base::is_space(run[i]) && (i == 0 || base::is_space(run[i - 1])) ? 1 : 0;
  return words;
}

bool has_latin_letter(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80 && base::is_letter(c); });
}

bool into_latin_script(const std::u16string& text, const std::u16string& other) {
  return has_letter(text) && !has_latin_letter(text) && has_latin_letter(other);
}

bool begins_with_capital(const std::u16string& text) {
  const auto letter = std::find_if(text.begin(), text.end(), [](char16_t c) { return base::is_letter(c); });
  return letter != text.end() && base::is_upper(*letter);
}

bool is_small_or_single_letter_word(const std::u16string& word) {
  if (word.empty() || std::any_of(word.begin(), word.end(), [](char16_t c) { return base::is_space(c); }))
    return false;
  return word.size() == 1 ||
         std::none_of(word.begin(), word.end(), [](char16_t c) { return base::is_upper(c); });
}

bool holds_letter_no_acronym_has(const std::u16string& capitals) {
  return capitals.find_first_of(u"ЬЪЫ") != std::u16string::npos;
}

bool looks_like_password(const std::u16string& text) {
  return ::looks_like_password(text.data(), text.size());
}
