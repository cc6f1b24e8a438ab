#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kvt/layout/classifier_types.h"

struct correction_input;

// What the model holds of one reading of a word, read against the other reading of the same keys.
struct reading_evidence {
  match_summary summary;
  // A word the model knows whole, and one so frequent that it decides alone.
  bool known = false;
  bool decides_alone = false;
  // Its weight inside a run of words, after another, where the word is read so: what tells a word that
  // alone is neutral (a single letter, a word of both languages) inside a sentence.
  std::optional<std::int32_t> in_a_run;
  // No known word, but one typo from one that the reading's layout types (judged for the reading on the
  // screen only; against another reading that running text writes, from a word so frequent that it decides
  // alone).
  bool near_known = false;

  // The reading's evidence in the model's units: its summary's score, at least that of a word that decides
  // alone where the summary is decisive; where the summary is neutral or there is none, its weight in a
  // run, or 0; a typo of a known word counts as a rare known word.
  std::int64_t weight() const;
};

// The evidence of a decision on a complete word, computed once: both readings (as the screen shows the word
// and as the layout it would be retyped in reads its keys) and the word's shape.
struct word_evidence {
  reading_evidence shown;
  reading_evidence other;
  std::size_t letters = 0;
  bool capitals = false;
  bool after_number = false;
  // The other reading opens with signs where the screen shows letters ("[p" for "хз").
  bool letters_as_signs = false;

  // How many of the shapes whose reading tells little on its own the word has, each weakening its evidence
  // apart: written as an abbreviation (a short word or one in capitals, unless its other reading is a word
  // that decides alone), a unit after a number, letters that the other reading types as signs.
  int weak_shapes() const;
  // The other reading's evidence over the one on the screen.
  std::int64_t margin() const { return other.weight() - shown.weight(); }
  // That margin, each weak shape taking its share.
  double weighed_margin() const;
};

// The evidence of one word of the decision: `shown` as the screen shows it (the word's layout typed it),
// `other` as the pair's other layout reads its keys; `in_a_run` reads it also as a word inside a sentence.
word_evidence evidence_of(const correction_input& input,
                          const std::u16string& shown,
                          const std::u16string& other,
                          bool after_number,
                          bool in_a_run);
