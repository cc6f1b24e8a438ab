#pragma once

#include <string>

#include "engine/correction/pending_fix.h"

// The words waiting for the phrase rule: typed words whose own verdict left their layout open, held so that
// the word that settles them retypes them along with itself. Collecting begins when a decision keeps the
// phrase open and ends when a word settles it or a word end closes it; `forget` drops it.
class phrase_memory {
 public:
  const std::u16string& text() const { return text_; }
  // The phrase as a decision starts from it.
  decision_phrase for_decision() const { return {text_, pending_, collecting_}; }
  // What the decision's rules left of it.
  void take_decision(const decision_phrase& phrase);
  // A fix retyped the phrase before its word as `retyped`: while collecting, the phrase goes on as retyped.
  void retyped(const std::u16string& retyped);

  // A word ends. `last` is the newest finished word, null when the key that ended it added none;
  // `end_recorded` tells whether that key added one. Answers whether the word waits for the phrase rule.
  bool word_ends(const std::u16string* last, bool end_recorded);
  // After the sentence has taken the ending word: a waiting word joins the phrase, any other ends it.
  void word_taken(const std::u16string* last);

  // Collecting stops, the words held so far stay.
  void stop_collecting() { collecting_ = false; }
  void forget();

 private:
  std::u16string text_;
  bool pending_ = false;
  bool collecting_ = false;
};
