#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app_rules.h"

namespace app_rules {

// The answers of one rule list for the texts matched against it last. The keys of one program and its
// windows match the same process path and titles again and again: such a key costs a comparison of texts
// instead of a case-folding search for every entry, and a title that changes is matched anew.
class remembered_matches {
 public:
  explicit remembered_matches(const entry_list& entries) : entries_(entries) {}

  bool matches(std::u16string_view text) {
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      if (answers_[i].text == text) {
        const bool matched = answers_[i].matched;
        std::swap(answers_[i], answers_.front());
        return matched;
      }
    }
    const bool matched = matches_any(text, entries_);
    if (answers_.size() == kept)
      answers_.pop_back();
    answers_.insert(answers_.begin(), answer{std::u16string(text), matched});
    return matched;
  }

 private:
  // Enough for the process path and the titles of a few focus windows of the programs used in turn.
  static constexpr std::size_t kept = 8;

  struct answer {
    std::u16string text;
    bool matched;
  };

  const entry_list& entries_;
  std::vector<answer> answers_;
};

}  // namespace app_rules
