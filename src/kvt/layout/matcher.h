#pragma once

#include <set>
#include <string>
#include <vector>

#include "kvt/layout/dictionary_match.h"
#include "kvt/layout/language_pair.h"

namespace layout_detection {

// Bit of the match flags that marks a complete word: the word-end anchor is walked after it.
constexpr int complete_word_flag = 2;

// Finds the fragments of a text that the model knows, with their evidence for one language pair.
class matcher {
 public:
  virtual ~matcher() = default;
  virtual std::vector<dictionary_match> match(const std::u16string& text,
                                              const language_pair& pair,
                                              int flags) const;
  virtual std::set<language_pair> language_pairs() const;
};

}  // namespace layout_detection
