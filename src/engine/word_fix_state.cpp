/*
 * Records a fix's replacement passed through trim_spaces, and resets the text and all three flags
 * when the word is forgotten.
 */
#include "engine/word_fix_state.h"

#include "engine/pair_choice.h"

void word_fix_state::fixed(const std::u16string& replacement) {
  auto_fixed_ = true;
  last_fixed_text_ = trim_spaces(replacement);
}

void word_fix_state::forget() {
  last_fixed_text_.clear();
  auto_fixed_ = false;
  word_done_ = false;
  typed_away_ = false;
}
