#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "kvt/layout/layout_classifier.h"

// A reading that turns the word's own end signs into letters wins only as a word the model knows whole: an
// English word typed in its layout is often followed by a comma or a full stop that the Cyrillic layout reads
// as a letter ("HSV," against "РЫМб").
void apply_end_sign_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!fix.retypes || fix.to == word.current ||
      !end_signs_are_letters_there(word.current_text, word.other_text, input.marks) ||
      input.classifier.has_whole_word(trim_spaces(fix.to_text), input.languages(), false))
    return;
  fix.keep_as_typed(word);
  fix.sentence_start.reset();
}
