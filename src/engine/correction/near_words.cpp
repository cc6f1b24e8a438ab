#include "engine/correction/near_words.h"

#include <algorithm>
#include <string_view>

#include "base/chars.h"
#include "keyboard/key_grid.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// The word a typo was made in has at least this many letters.
constexpr std::size_t shortest_mistyped_word = 3;
// A letter drawn out is typed at least this many times in a row.
constexpr std::size_t drawn_out_run = 3;

// The small letters the layout types on its keys without a modifier.
std::u16string alphabet_of(const libkeyboard::input_source& layout) {
  constexpr std::uint32_t first_scan = 0x02;
  constexpr std::uint32_t last_scan = 0x35;
  std::u16string letters;
  for (std::uint32_t scan = first_scan; scan <= last_scan; ++scan) {
    const auto c = layout.char_for_scan({scan, 0, 0});
    if (c && base::is_letter(*c) && letters.find(*c) == std::u16string::npos)
      letters += *c;
  }
  return letters;
}

// The letters the layout types on the keys next to the one that types `letter`.
std::u16string neighbour_letters(const libkeyboard::input_source& layout, char16_t letter) {
  std::u16string letters;
  const auto key = layout.scan_for_char(letter);
  if (!key)
    return letters;
  for (const libkeyboard::keystroke& near : neighbour_keys(layout, *key))
    if (const auto c = layout.char_for_scan(near))
      letters += *c;
  return letters;
}

// The word with every run of a letter typed `drawn_out_run` times or more cut to `kept` letters; empty when
// it has no such run.
std::u16string with_runs_cut(const std::u16string& word, std::size_t kept) {
  std::u16string cut;
  bool any = false;
  for (std::size_t start = 0; start < word.size();) {
    std::size_t end = start;
    while (end < word.size() && base::to_lower(word[end]) == base::to_lower(word[start]))
      ++end;
    const bool run = end - start >= drawn_out_run && base::is_letter(word[start]);
    any = any || run;
    cut += word.substr(start, run ? kept : end - start);
    start = end;
  }
  return any ? cut : std::u16string();
}

// Every run of a letter typed `drawn_out_run` times or more is of a vowel, of the Latin or the Cyrillic
// script.
bool vowels_drawn_out(const std::u16string& word) {
  constexpr std::u16string_view vowels = u"aeiouyаеёиоуыэюяіїєў";
  for (std::size_t start = 0; start < word.size();) {
    std::size_t end = start;
    while (end < word.size() && base::to_lower(word[end]) == base::to_lower(word[start]))
      ++end;
    if (end - start >= drawn_out_run && vowels.find(base::to_lower(word[start])) == std::u16string_view::npos)
      return false;
    start = end;
  }
  return true;
}

}  // namespace

std::size_t letters_in(const std::u16string& text) {
  std::size_t letters = 0;
  for (const char16_t c : text)
    letters += base::is_letter(c) ? 1 : 0;
  return letters;
}

bool one_typo_from_a_word(const std::u16string& word,
                          const libkeyboard::input_source& layout,
                          const language_pair& pair,
                          const LayoutClassifier& classifier,
                          bool decisive) {
  const auto known = [&](const std::u16string& candidate) {
    return letters_in(candidate) >= shortest_mistyped_word &&
           classifier.has_whole_word(candidate, pair, decisive);
  };
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!base::is_letter(word[i]))
      continue;
    std::u16string candidate = word;
    const bool next_is_letter = i + 1 < word.size() && base::is_letter(word[i + 1]);
    // A letter typed twice.
    if (next_is_letter && base::to_lower(word[i]) == base::to_lower(word[i + 1])) {
      candidate.erase(i, 1);
      if (known(candidate))
        return true;
    }
    // Two letters typed the other way round.
    if (next_is_letter && word[i] != word[i + 1]) {
      candidate = word;
      std::swap(candidate[i], candidate[i + 1]);
      if (known(candidate))
        return true;
    }
    // A key missed for one next to it.
    for (const char16_t letter : neighbour_letters(layout, word[i])) {
      candidate = word;
      candidate[i] = letter;
      if (known(candidate))
        return true;
    }
  }
  // A letter left out.
  const std::u16string alphabet = alphabet_of(layout);
  for (std::size_t i = 0; i <= word.size(); ++i) {
    for (const char16_t letter : alphabet) {
      std::u16string candidate = word;
      candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(i), letter);
      if (known(candidate))
        return true;
    }
  }
  return false;
}

bool drawn_out_rather_than(const std::u16string& word,
                           const std::u16string& other,
                           const language_pair& pair,
                           const LayoutClassifier& classifier) {
  if (!has_drawn_out_letter(other) || !drawn_out_word(word, pair, classifier, false))
    return false;
  if (!drawn_out_word(other, pair, classifier, false))
    return true;
  // Both are known words drawn out: speech draws out vowels ("нуууу", "ааааа" against "yeeee", "fffff"), so
  // a word whose runs are vowels is taken as typed, unless only the other is so frequent that it decides.
  return drawn_out_word(word, pair, classifier, true) ||
         (vowels_drawn_out(word) && !drawn_out_word(other, pair, classifier, true));
}

bool has_drawn_out_letter(const std::u16string& word) {
  return !with_runs_cut(word, 1).empty();
}

bool drawn_out_word(const std::u16string& word,
                    const language_pair& pair,
                    const LayoutClassifier& classifier,
                    bool decisive) {
  // Capitals typed over and over are a numeral or an acronym ("III", "XXX"), not a word drawn out.
  if (std::none_of(word.begin(), word.end(), base::is_lower))
    return false;
  for (std::size_t kept = 1; kept <= 2; ++kept) {
    const std::u16string cut = with_runs_cut(word, kept);
    if (!cut.empty() && classifier.has_whole_word(cut, pair, decisive))
      return true;
  }
  return false;
}
