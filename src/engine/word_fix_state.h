#pragma once

#include <string>

// What the engine did to the word being typed: whether a fix of its own retyped it and as what, whether its
// decisions are over, and whether it holds keys typed while the engine was turned away.
class word_fix_state {
 public:
  bool auto_fixed() const { return auto_fixed_; }
  // The word as the last fix retyped it, without its spaces, and as it grew since.
  const std::u16string& last_fixed_text() const { return last_fixed_text_; }
  bool word_done() const { return word_done_; }
  bool typed_away() const { return typed_away_; }

  // A fix decided on the word retyped it as `replacement`.
  void fixed(const std::u16string& replacement);
  // A fix decided from the context retyped it: nothing of it is remembered as the engine's own.
  void fixed_from_context() { last_fixed_text_.clear(); }
  // The word, fixed, grew to `text` in the fix's layout.
  void fixed_word_grew(const std::u16string& text) { last_fixed_text_ = text; }
  // Backspace erased the fixed word: the fix is undone.
  void fix_undone() { auto_fixed_ = false; }
  // A decision ended the word's decisions: no later key of it is judged.
  void decisions_over(bool over) { word_done_ = word_done_ || over; }
  // Whether the word holds keys typed while the engine was turned away.
  void note_typed_away(bool typed_away) { typed_away_ = typed_away; }

  void forget();

 private:
  std::u16string last_fixed_text_;
  bool auto_fixed_ = false;
  bool word_done_ = false;
  bool typed_away_ = false;
};

// The user's own correction of the word being typed: a conversion by hand, or Backspace erasing a fix. The
// word is learnt from when it ends, and no automatic fix takes the user's choice back.
class hand_correction {
 public:
  bool converted() const { return converted_; }
  bool by_backspace() const { return by_backspace_; }

  void converted_by_hand() { converted_ = true; }
  void fix_erased_by_backspace() { converted_ = by_backspace_ = true; }

  void forget() { converted_ = by_backspace_ = false; }

 private:
  bool converted_ = false;
  bool by_backspace_ = false;
};
