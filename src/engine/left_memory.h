#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/caret.h"
#include "engine/phrase_memory.h"
#include "engine/sentence_memory.h"
#include "engine/typed_word.h"
#include "engine/word_fix_state.h"
#include "keyboard/input_source.h"

// What the engine remembered of the word and the sentence being typed when another window took the focus,
// and the caret at the last key before: taken up again when the focus comes back to that caret with nothing
// typed elsewhere, for the text before the caret is then what it was.
struct left_memory {
  typed_word word;
  std::deque<std::u16string> finished_words;
  bool end_recorded = false;
  phrase_memory phrase;
  word_fix_state fix_state;
  hand_correction by_hand;
  libkeyboard::input_source_ptr switched_to;
  sentence_memory sentence;
  std::optional<caret_position> caret;
};
