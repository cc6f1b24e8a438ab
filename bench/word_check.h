#pragma once

#include <string>
#include <vector>

// The words of a line that an editor shows as they were meant. A word is a run of non-blank characters with
// at least one letter, punctuation attached to it included: "light." is right only as "light.". Tokens
// without a letter (numbers, dashes) are not words here.
struct checked_word {
  std::u16string meant;
  std::size_t letters = 0;
  std::size_t token = 0;  // its place among the runs of non-blank characters of the meant text
  bool right = false;     // the editor shows it, at its place among the shown words
};

// The runs of non-blank characters of a text.
std::vector<std::u16string> tokens_of(const std::u16string& text);

// Each meant word, right when it belongs to a longest common run of the meant and the shown tokens (so a
// word the program split, merged or dropped costs only itself, not every word after it).
std::vector<checked_word> check_words(const std::u16string& meant, const std::u16string& shown);
