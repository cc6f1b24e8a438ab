#include "engine/correction/word_evidence.h"

#include <algorithm>
#include <cmath>

#include "base/chars.h"
#include "engine/correction/correction_input.h"
#include "engine/correction/decision_costs.h"
#include "engine/correction/evidence.h"
#include "engine/correction/near_words.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "kvt/layout/evidence_scale.h"
#include "kvt/layout/layout_classifier.h"

namespace {

reading_evidence evidence_of_reading(const std::u16string& text,
                                     const std::u16string& other,
                                     const libkeyboard::input_source* typo_layout,
                                     bool typo_of_frequent_word,
                                     bool in_a_run,
                                     const correction_input& input) {
  const language_pair pair = input.languages();
  reading_evidence e;
  e.summary = run_summary(input.classifier, text, other, pair);
  e.known = input.classifier.has_whole_word(text, pair, false);
  e.decides_alone = e.known && input.classifier.has_whole_word(text, pair, true);
  if (in_a_run)
    e.in_a_run = weight_in_a_run(text, pair, input.classifier);
  e.near_known = typo_layout && !e.known &&
                 one_typo_from_a_word(text, *typo_layout, pair, input.classifier, typo_of_frequent_word);
  return e;
}

}  // namespace

std::int64_t reading_evidence::weight() const {
  if (summary.kind == summary_kind::decisive)
    return std::max(summary.score, evidence_scale::least_decisive_evidence);
  const std::int64_t own = summary.kind == summary_kind::scored ? summary.score : in_a_run.value_or(0);
  // A typo of a known word is as likely as a rare known word.
  return near_known ? std::max<std::int64_t>(own, evidence_scale::whole_word) : own;
}

int word_evidence::weak_shapes() const {
  // A word so frequent that it decides alone, whose twin is no word, is no abbreviation's chance reading.
  const bool abbreviation =
      (letters <= decision_costs::longest_weak_word || capitals) && !other.decides_alone;
  return static_cast<int>(abbreviation) + static_cast<int>(after_number) + static_cast<int>(letters_as_signs);
}

double word_evidence::weighed_margin() const {
  return std::pow(decision_costs::weak_shape_weight, weak_shapes()) * static_cast<double>(margin());
}

word_evidence evidence_of(const correction_input& input,
                          const std::u16string& shown,
                          const std::u16string& other,
                          bool after_number,
                          bool in_a_run) {
  const word_readings& word = input.word;
  const word_marks marks = marks_of(shown);
  const std::u16string shown_word = word_of_reading(shown, marks);
  const std::u16string other_word = word_of_reading(other, marks);
  word_evidence e;
  e.letters = letters_in(shown_word);
  e.other = evidence_of_reading(other_word, shown_word, nullptr, false, in_a_run, input);
  // Against a word that running text writes, only a typo of a word so frequent that it decides alone.
  const bool other_written = written_in_running_text(other_word, input.languages(), input.classifier);
  e.shown = evidence_of_reading(shown_word, other_word, word.current.get(), other_written, in_a_run, input);
  const std::size_t opening = marks_of(other).opening;
  // A quotation mark that opens a term is as common as the term ("\"Emacs\"" shown as "ЄУьфсіЄ").
  const bool opens_with_quote = opening > 0 && (other[0] == u'"' || other[0] == u'\'');
  e.letters_as_signs =
      !opens_with_quote && opening > marks.opening && letters_in(shown.substr(0, opening)) > 0;
  e.capitals = e.letters >= 2 && std::none_of(shown_word.begin(), shown_word.end(), base::is_lower) &&
               !holds_letter_no_acronym_has(shown_word);
  e.after_number = after_number;
  return e;
}
