#include <cmath>
#include <optional>

#include "base/chars.h"
#include "engine/correction/decision_costs.h"
#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/sentence_belief.h"
#include "engine/correction/word_evidence.h"
#include "engine/pair_choice.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// Every word of the run has at most `longest_weak_word` letters.
bool all_short_words(const std::u16string& run) {
  std::size_t letters = 0;
  for (const char16_t c : run) {
    if (base::is_space(c))
      letters = 0;
    else if (base::is_letter(c) && ++letters > decision_costs::longest_weak_word)
      return false;
  }
  return true;
}

// The log-odds that a word of a weak shape was typed in the wrong layout: the evidence of its readings, or,
// where the words waiting before it decided with it, of the run they make, each weakened by its weak
// shapes, and the sentence's language so far. Empty for a word of no weak shape, whose evidence the other
// steps weigh.
std::optional<std::int64_t> wrong_layout_odds(const correction_input& input,
                                              const pending_fix& fix,
                                              std::int64_t prior) {
  const word_readings& word = input.word;
  const std::u16string& phrase = fix.phrase.text;
  if (!fix.decided && !phrase.empty()) {
    const std::u16string shown_run = phrase + word.current_text;
    if (!all_short_words(shown_run))
      return std::nullopt;
    const language_pair pair = input.languages();
    const std::u16string other_run = word.other->translate_text_from(phrase, word.current) + word.other_text;
    const match_summary shown = run_summary(input.classifier, shown_run, other_run, pair);
    const match_summary other = run_summary(input.classifier, other_run, shown_run, pair);
    return std::llround(decision_costs::weak_shape_weight * static_cast<double>(other.score - shown.score)) +
           prior;
  }
  // After the program's own switch the word is read as one the user meant inside the sentence's run.
  const word_evidence evidence = evidence_of(input, trim_spaces(word.current_text),
                                             trim_spaces(word.other_text), input.after_number, prior > 0);
  if (evidence.weak_shapes() == 0)
    return std::nullopt;
  return std::llround(evidence.weighed_margin()) + prior;
}

}  // namespace

void apply_scored_choice(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!input.complete() || fix.word_done || input.fixed_while_typed || !fix.retypes ||
      fix.from != word.current || fix.to != word.other || read_alike(word.current_text, word.other_text))
    return;
  const std::int64_t prior = sentence_prior(input);
  const std::optional<std::int64_t> odds = wrong_layout_odds(input, fix, prior);
  if (!odds || *odds > decision_costs::switch_bar)
    return;
  fix.keep_as_typed(word);
  fix.sentence_start.reset();
  // A word kept at a sentence's start waits for the words after it, which tell the layout.
  if (prior == 0 && !fix.keeps_phrase)
    fix.phrase.keep_open();
}
