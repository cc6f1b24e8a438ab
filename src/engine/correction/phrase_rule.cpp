#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "kvt/layout/layout_classifier.h"

// A complete word that its own verdict did not decide is judged with the phrase of ambiguous words before it.
// The phrase is held as it was typed, in the current layout. It is read with the word in both layouts and the
// two readings are weighed against each other, so the result does not depend on which layout of the pair was
// installed first. A neutral reading leaves the phrase open; a reading on the screen with evidence of its own
// gives way only to one with clearly more.
void apply_phrase_rule(const correction_input& input, pending_fix& fix) {
  const std::u16string& phrase = fix.phrase.text;
  if (fix.decided || !input.complete() || phrase.empty())
    return;
  const word_readings& word = input.word;
  const language_pair pair = input.languages();
  const std::u16string shown_run = phrase + word.current_text;
  const std::u16string other_run = word.other->translate_text_from(phrase, word.current) + word.other_text;
  const match_summary shown = run_summary(input.classifier, shown_run, other_run, pair);
  const match_summary other = run_summary(input.classifier, other_run, shown_run, pair);
  if (LayoutClassifier::combine("shown", shown, "other", other).kind != verdict_kind::decided)
    return;
  const bool switch_layout = other_reading_wins(shown, other);
  if (switch_layout)
    fix.retype_in_other(word);
  else
    fix.retypes = false;
  fix.phrase.close();
}
