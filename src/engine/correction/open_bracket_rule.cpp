#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"

// The model reads a word without the signs at its ends, so a reading that turns the word's last letter into
// an opening bracket ("руух" as "hee[", "ПнЗх" as "GyP[") is judged as the word before it. No language writes
// a bracket that opens after a word: a word is not switched to such a reading, and one switched while typed
// whose keys end so goes back to the layout it was begun in.
void apply_open_bracket_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!input.complete() || fix.word_done)
    return;
  if (fix.retypes && fix.to == word.other && ends_in_opening_bracket(fix.to_text))
    fix.veto_as_typed(word);
  else if (input.fixed_while_typed && !fix.retypes && ends_in_opening_bracket(word.current_text))
    fix.retype_in_other(word);
}
