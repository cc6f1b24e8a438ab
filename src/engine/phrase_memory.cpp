#include "engine/phrase_memory.h"

#include "engine/typing_engine.h"

void phrase_memory::take_decision(const decision_phrase& phrase) {
  text_ = phrase.text;
  pending_ = phrase.pending;
  collecting_ = phrase.mode;
}

void phrase_memory::retyped(const std::u16string& retyped) {
  if (collecting_)
    text_ = retyped;
  else
    text_.clear();
}

// A word ended by a breaking key left no text of its own: the newest finished word is an earlier one, and
// the cursor may have moved, so such an end closes the phrase instead of appending that word again.
bool phrase_memory::word_ends(const std::u16string* last, bool end_recorded) {
  if (!end_recorded)
    pending_ = false;
  if (last) {
    if (!has_letter(*last) && collecting_)
      pending_ = true;
    if (!last->empty() && (last->back() == u'\r' || last->back() == u'\n' || last->back() == u'\t'))
      pending_ = false;
  }
  return pending_;
}

void phrase_memory::word_taken(const std::u16string* last) {
  if (pending_) {
    if (last)
      text_ += *last;
  } else {
    collecting_ = false;
    text_.clear();
  }
  pending_ = false;
}

void phrase_memory::forget() {
  text_.clear();
  pending_ = false;
  collecting_ = false;
}
