#include "engine/correction/rules.h"

// The program switched the word while it was typed and took words before it along ("Мы ххо" to "Vs [[j");
// when the word goes back to the layout it was begun in, they go back with it.
void take_back_words_taken_along(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  const sentence_memory::switched_words* along = input.sentence.taken_along();
  if (!along || !input.fixed_while_typed || !fix.retypes || fix.from != word.current ||
      fix.to != word.other || fix.sentence_start || fix.with_lead || !fix.phrase.text.empty())
    return;
  fix.sentence_start = sentence_language::retyping{along->shown, along->other_text};
}
