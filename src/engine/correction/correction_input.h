#pragma once

#include "engine/correction/word_readings.h"
#include "engine/sentence_memory.h"
#include "engine/word_buffer.h"
#include "kvt/layout/language_pair.h"

class LayoutClassifier;

// What a correction rule judges: the word's readings and the marks around it on the screen, where the word
// ends, the key that ends it, the engine's memory of the sentence and the classifier.
struct correction_input {
  const word_readings& word;
  word_marks marks;
  // The word ends at a delimiter or a punctuation mark.
  bool end_of_word = false;
  // The word ends at a delimiter.
  bool delimiter_end = false;
  // The word ends with a hyphen: the first part of a compound, judged as the start of a word.
  bool compound_part = false;
  bool tab_key = false;
  // The focus may be a password field.
  bool field_hint = false;
  // The one layout of the pair that types the text copied from around the word; empty when neither or both
  // do.
  libkeyboard::input_source_ptr context_layout;
  // That text ends in white space or a punctuation mark: the word begins there, it is no rest of another.
  bool context_begins_word = false;
  // A context capture ran for the word (after a click or a cursor key) and did not tell what comes before
  // it: the word may be the rest of one typed before.
  bool context_unread = false;
  // The user converted the word by hand, and its other reading is what that made of it, or a start of it.
  bool converted_by_hand = false;
  // No key of the word is judged now: its decisions are done, or a context capture holds the keys.
  bool judging_paused = false;
  // The program switched the word to the layout it is in now while it was typed.
  bool fixed_while_typed = false;
  // The word follows a number ("128 kbps").
  bool after_number = false;
  // The word is a number's ending, after its digits and a hyphen ("5-го").
  bool number_ending = false;
  const sentence_memory& sentence;
  const LayoutClassifier& classifier;

  // The word is judged as complete.
  bool complete() const { return end_of_word && !compound_part; }
  language_pair languages() const { return language_pair{word.lang1, word.lang2}; }
};
