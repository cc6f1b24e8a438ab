#pragma once

#include <optional>
#include <string>

#include "engine/correction/word_readings.h"
#include "engine/sentence_language.h"
#include "keyboard/input_source.h"

// The words waiting for the phrase rule as one decision sees them: the rules change this copy of the
// engine's phrase, and the engine takes it back once they are done.
struct decision_phrase {
  std::u16string text;
  bool pending = false;
  bool mode = false;

  // The words wait for the next one: the word's own verdict left its layout open.
  void keep_open() { pending = mode = true; }
  // The word settles the words before it.
  void close() { pending = mode = false; }
};

// The correction a decision has settled on so far: whether the word is retyped, from which layout's reading
// of it to which one, what goes with it, and what the decision changes in the engine's memory.
struct pending_fix {
  bool retypes = false;
  libkeyboard::input_source_ptr from;
  std::u16string from_text;
  libkeyboard::input_source_ptr to;
  std::u16string to_text;
  // The word's own verdict decided its layout.
  bool decided = false;
  // That verdict chose the layout it was typed in (a learned word among them).
  bool decided_as_typed = false;
  // The word's own verdict found its readings equally likely.
  bool tied = false;
  // The short words before the phrase go with the word.
  bool with_lead = false;
  // The phrase before the word stays as typed, and so do the words before it.
  bool keeps_phrase = false;
  // The words of the sentence before, retyped in the word's new layout (they replace the phrase and lead).
  std::optional<sentence_language::retyping> sentence_start;
  decision_phrase phrase;
  // No later key of the word is judged again.
  bool word_done = false;
  // The fix is final: the rules after the one that settled it leave it as it is.
  bool vetoed = false;
  // The text around the word decided the fix: it goes out at once.
  bool from_context = false;

  void set(const libkeyboard::input_source_ptr& from_layout,
           const std::u16string& from_reading,
           const libkeyboard::input_source_ptr& to_layout,
           const std::u16string& to_reading) {
    from = from_layout;
    from_text = from_reading;
    to = to_layout;
    to_text = to_reading;
  }
  // The word is retyped as the pair's other layout reads its keys.
  void retype_in_other(const word_readings& word) {
    retypes = true;
    set(word.current, word.current_text, word.other, word.other_text);
  }
  // The word stays as the screen shows it.
  void keep_as_typed(const word_readings& word) {
    retypes = false;
    set(word.current, word.current_text, word.current, word.current_text);
  }
  // The word stays as the screen shows it, whatever the later rules find.
  void veto_as_typed(const word_readings& word) {
    keep_as_typed(word);
    vetoed = true;
  }
  // The waiting words stay as typed and are no longer waiting.
  void keep_phrase_as_typed() {
    phrase.text.clear();
    keeps_phrase = true;
  }
};
