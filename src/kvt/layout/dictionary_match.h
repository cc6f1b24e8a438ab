#pragma once

#include <cstdint>
#include <string>
#include <tuple>

// One fragment of a text that a model dictionary knows, with the evidence of one trait for the asked pair.
struct dictionary_match {
  std::u16string text;  // as typed, without the word-start and word-end anchors at its ends
  std::int32_t score = 0;
  bool exact = false;  // found in the dictionary of exact forms rather than the lower-case one
  bool decisive = false;
  bool whole = false;  // the whole word, from its start to its end

  // Text (by unsigned UTF-16 unit), then score, then exact; decisive and whole take no part.
  friend bool operator<(const dictionary_match& l, const dictionary_match& r) {
    return std::tie(l.text, l.score, l.exact) < std::tie(r.text, r.score, r.exact);
  }
};
