#include "engine/sentence_language.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/pair_choice.h"
#include "engine/word_buffer.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// The most words of a sentence kept to be retyped: past them, its start is left as it is.
constexpr std::size_t most_words_retyped = 32;

// A sentence is in a language once this many of its words are of that language alone, and more than twice as
// many as are of the other alone.
constexpr std::int32_t words_that_tell = 2;

}  // namespace

bool read_alike(const std::u16string& a, const std::u16string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] == b[i] && base::is_letter(a[i]))
      return true;
  return false;
}

bool sentence_language::applies_to(const libkeyboard::input_source_ptr& first,
                                   const libkeyboard::input_source_ptr& second) {
  if (first == first_ && second == second_)
    return applies_;
  first_ = first;
  second_ = second;
  applies_ = false;
  for (std::uint32_t vk = 0; vk <= 0xff && !applies_; ++vk) {
    const libkeyboard::keystroke key{vk, 0, 0};
    const auto a = first->char_for_vk(key);
    applies_ = a && base::is_letter(*a) && a == second->char_for_vk(key);
  }
  return applies_;
}

void sentence_language::clear() {
  words_.clear();
  shown_.clear();
  shown_known_ = true;
  fixed_start_.clear();
}

void sentence_language::forget_shown() {
  shown_.clear();
  shown_known_ = false;
  fixed_start_.clear();
}

void sentence_language::fixed(const std::u16string& typed,
                              const std::u16string& replacement,
                              bool words_before,
                              const std::u16string& keys_read,
                              const libkeyboard::input_source_ptr& to) {
  std::size_t before = 0;
  if (words_before) {
    const std::optional<std::size_t> taken = retype_words_before(typed, replacement, to);
    if (!taken) {
      forget_shown();
      return;
    }
    before = *taken;
  }
  const std::u16string word = replacement.substr(before);
  if (keys_read.size() != word.size())
    forget_shown();
  else if (keys_read != word)
    fixed_start_ = word;
}

std::optional<std::size_t> sentence_language::retype_words_before(const std::u16string& typed,
                                                                  const std::u16string& replacement,
                                                                  const libkeyboard::input_source_ptr& to) {
  if (!shown_known_ || !to)
    return std::nullopt;
  // The fewest last words after which what `typed` holds is a single word: the one being typed.
  std::u16string words;
  for (std::size_t k = 1; k <= shown_.size(); ++k) {
    words.insert(0, shown_[shown_.size() - k].text);
    if (typed.compare(0, words.size(), words) != 0)
      continue;
    const std::u16string word = trim_spaces(typed.substr(words.size()));
    if (std::any_of(word.begin(), word.end(), [](char16_t c) { return base::is_space(c); }))
      continue;
    std::u16string read;
    for (std::size_t i = shown_.size() - k; i < shown_.size(); ++i)
      read +=
          shown_[i].layout == to ? shown_[i].text : to->translate_text_from(shown_[i].text, shown_[i].layout);
    if (replacement.compare(0, read.size(), read) != 0)
      return std::nullopt;
    for (std::size_t i = shown_.size() - k; i < shown_.size(); ++i) {
      if (shown_[i].layout != to)
        shown_[i] = {to->translate_text_from(shown_[i].text, shown_[i].layout), to};
    }
    return read.size();
  }
  return std::nullopt;
}

void sentence_language::erased_in_word() {
  if (!fixed_start_.empty())
    forget_shown();
}

void sentence_language::add(const std::u16string& shown,
                            const std::u16string& other,
                            const libkeyboard::input_source_ptr& layout,
                            const language_pair& languages,
                            const LayoutClassifier& classifier) {
  const bool first_word = shown_.empty() && shown_known_;
  if (!fixed_start_.empty() && shown.size() < fixed_start_.size())
    forget_shown();
  if (shown_known_ && shown_.size() == most_words_retyped)
    forget_shown();
  if (shown_known_)
    shown_.push_back({fixed_start_ + shown.substr(fixed_start_.size()), layout});
  fixed_start_.clear();
  if (!read_alike(shown, other))
    return;
  const std::u16string word = trim_spaces(word_of_reading(shown, marks_of(shown)));
  // A name inside the sentence tells no language: the word lists of both hold names of either.
  if (!first_word && !word.empty() && base::is_upper(word.front()))
    return;
  const bool first = classifier.is_word_of(word, languages.first, languages);
  const bool second = classifier.is_word_of(word, languages.second, languages);
  if (first != second)
    ++words_[first ? languages.first : languages.second];
}

std::string sentence_language::language(const language_pair& languages) const {
  const auto count = [&](const std::string& code) {
    const auto it = words_.find(code);
    return it == words_.end() ? 0 : it->second;
  };
  const std::int32_t first = count(languages.first);
  const std::int32_t second = count(languages.second);
  if (first >= words_that_tell && first > 2 * second)
    return languages.first;
  if (second >= words_that_tell && second > 2 * first)
    return languages.second;
  return {};
}

std::optional<sentence_language::retyping> sentence_language::retyped_in(
    const libkeyboard::input_source_ptr& target) const {
  if (!shown_known_ ||
      std::all_of(shown_.begin(), shown_.end(), [&](const shown_word& w) { return w.layout == target; }))
    return std::nullopt;
  retyping out;
  for (const shown_word& w : shown_) {
    out.shown += w.text;
    out.replacement += w.layout == target ? w.text : target->translate_text_from(w.text, w.layout);
  }
  if (out.shown == out.replacement)
    return std::nullopt;
  return out;
}
