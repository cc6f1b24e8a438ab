#include "engine/correction/sentence_belief.h"

#include "engine/correction/correction_input.h"
#include "engine/correction/decision_costs.h"
#include "engine/correction/switch_by_hand.h"
#include "engine/correction/word_shape.h"

std::int64_t sentence_prior(const correction_input& input) {
  const word_readings& word = input.word;
  const sentence_memory& sentence = input.sentence;
  // The user changes language inside a sentence by a switch of their own: after the program's, keys meant
  // for the sentence's language are as likely as that change is not.
  if (sentence.typed_after_fix_to(word.current))
    return decision_costs::into_other_cost;
  // At a sentence's start a switch by hand only picks the layout the user believes is on.
  const bool switched_by_hand =
      sentence.switched_by_hand_to(word.current) && !sentence.break_at_sentence_start() &&
      !typed_past_the_switch(word, false, input.complete() || is_compound_part(word.current_text),
                             input.classifier);
  if (sentence.began_in(word.current) || sentence.chosen_after_fix(word.current) || switched_by_hand)
    return into_latin_script(word.current_text, word.other_text) ? -decision_costs::into_latin_cost
                                                                 : -decision_costs::into_other_cost;
  return 0;
}
