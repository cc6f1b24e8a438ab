#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/sentence_language.h"
#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"

class LayoutClassifier;
struct fix_mistyped_layout_action;

// What the engine remembers of the sentence being typed, beyond the phrase: the words before it that a
// switched word takes along (the lead), the sentence's language, how many of its words were left as typed,
// the layout of its last automatic fix, and the layout active when the user last ended a word by switching
// the layout by hand. Its rules read it; it changes only as words end and fixes come back, and `forget` is
// the one way to drop it, for every event after which the text before the cursor is not the sentence
// remembered or not one the engine judged (a click, a focus change, an excluded window, switching off, a
// manual conversion, Backspace into the words before).
class sentence_memory {
 public:
  // A word that ended. `text` is its reading on the screen, null when the key that ended it typed nothing
  // (the layout hotkey, a caret move); `other_text` is the pair's other reading of its keys.
  struct finished_word {
    const std::u16string* text = nullptr;
    // The key that ended it added no word to the finished ones.
    bool ended_by_break = false;
    // The last word on the screen when it ended (what a key with no text of its own follows), null when
    // there is none.
    const std::u16string* word_before = nullptr;
    std::u16string other_text;
    libkeyboard::input_source_ptr layout;
    layout_pair pair;
    // The word was corrected automatically.
    bool fixed = false;
    // The word waits for the phrase rule; `phrase` holds the words that waited before it.
    bool waits_for_phrase = false;
    std::u16string phrase;
  };

  void forget();
  // The engine judges nothing now (an excluded window, switching off): what it remembers is forgotten, and so
  // is the word being typed when it ends, whenever that is.
  void turn_away();

  void word_finished(const finished_word& word, const LayoutClassifier& classifier);
  // A fix came back performed: it typed `action.replacement` in `to`, where the keys of the word being typed
  // read as `keys_read`.
  void fix_performed(const fix_mistyped_layout_action& action,
                     const libkeyboard::input_source_ptr& to,
                     const std::u16string& keys_read);
  // Backspace in the word being typed.
  void erased_in_word();
  // A decision kept the words waiting for the phrase rule as typed: they stay between the lead and the word
  // being typed, which can no longer take the lead along.
  void phrase_kept_as_typed();

  // The words on the screen right before the phrase, since the start of the line or sentence, that were left
  // as `lead_layout` typed them although short, or held on a switch (below): a later word that is switched
  // takes them along when they read better in its layout ("Z nj; gjplhfdkz" is "Я тож поздравляю").
  const std::u16string& lead() const { return lead_.text; }
  const libkeyboard::input_source_ptr& lead_layout() const { return lead_.layout; }
  // The lead begins with words typed right after a switch by hand at the sentence's start that the model
  // does not know of that layout's language, and no word after them confirmed the layout: the user may have
  // misjudged which layout the switch brought, so a later word switched to the other layout takes them along
  // whatever they read as ("Ltkafljh Dtkbrbq" is "Делфадор Великий").
  bool lead_held_on_switch() const { return lead_.held_on_switch; }
  const sentence_language& words_language() const { return sentence_; }
  // The sentence so far is taken to be in `layout`'s language: enough of its words were left as that layout
  // typed them, not counting the last `waiting` of them.
  bool settled_in(const libkeyboard::input_source_ptr& layout, std::int32_t waiting = 0) const;
  // At least one word of the sentence so far that the model knows whole in `layout`'s language was left as
  // `layout` typed it, not waiting for the phrase rule.
  bool began_in(const libkeyboard::input_source_ptr& layout) const;
  // A word typed in `layout` after the sentence's last automatic fix went to the other one was typed there
  // by the user's own choice.
  bool chosen_after_fix(const libkeyboard::input_source_ptr& layout) const;
  // The last word was ended by a key with no text of its own (the layout hotkey among them) in another layout
  // than `layout`: a word typed in `layout` now was typed there by the user's own switch.
  bool switched_by_hand_to(const libkeyboard::input_source_ptr& layout) const;
  // That key came before the sentence had a word: a switch there picks the layout the user believes is on.
  bool break_at_sentence_start() const { return break_at_sentence_start_; }
  // No word has finished since the memory was last forgotten (a click, a focus change, Backspace into the
  // words before): the text before the word being typed is not known, and the word may end one typed before.
  bool nothing_known_before() const { return nothing_known_before_; }
  // The last word finished is the sentence's last automatic fix, which took it alone to `layout` and left the
  // sentence's words before it in their layout, or a name or term typed on in `layout` after it: a word typed
  // in `layout` now was typed there by the program's switch, on keys the user may have meant for the
  // sentence's layout.
  bool typed_after_fix_to(const libkeyboard::input_source_ptr& layout) const;
  // Words the program retyped, as the screen shows them and as their keys read in the pair's other layout.
  struct switched_words {
    std::u16string shown;
    std::u16string other_text;
  };
  // The words before the word being typed that the program's last fix retyped with it, while that word is
  // typed: when the word's switch is taken back, they go back too. Null when the fix retyped none.
  const switched_words* taken_along() const { return taken_along_ ? &*taken_along_ : nullptr; }
  // The words the program's last fix switched to one layout, decided on the last of them, when the word
  // being typed is the next but for words waiting for the phrase rule.
  struct fixed_words {
    switched_words all;
    // The word the fix was decided on.
    switched_words word;
  };
  // Those words, when the fix switched them to `layout`; null otherwise.
  const fixed_words* words_last_fixed_to(const libkeyboard::input_source_ptr& layout) const;

 private:
  // The words of the lead, as the screen shows them, and their layout.
  struct lead_words {
    std::u16string text;
    libkeyboard::input_source_ptr layout;
    bool held_on_switch = false;

    // No word typed so far goes with a later one.
    void end() {
      text.clear();
      held_on_switch = false;
    }
  };

  // The word was kept only because the user switched the layout by hand right before it at the sentence's
  // start: it is left as typed and is no word the model knows of the layout's language.
  bool held_on_switch(const finished_word& word, const LayoutClassifier& classifier) const;
  void update_lead(const finished_word& word, bool held);
  void update_sentence(const finished_word& word, const LayoutClassifier& classifier);
  void update_settled(const finished_word& word, bool held, bool known);
  void update_last_fix(const finished_word& word);
  void note_words_taken_along(const fix_mistyped_layout_action& action, const std::u16string& keys_read);
  // The word is one the model knows whole in the language of the layout it was left in.
  bool known_as_typed(const finished_word& word, const LayoutClassifier& classifier) const;

  lead_words lead_;
  sentence_language sentence_;
  // The words of the sentence so far left as `settled_layout_` typed them, since its start or the last fix.
  std::int32_t settled_words_ = 0;
  // Those of them that the model knows whole there and that did not wait for the phrase rule.
  std::int32_t kept_words_ = 0;
  libkeyboard::input_source_ptr settled_layout_;
  libkeyboard::input_source_ptr sentence_fix_layout_;
  // The layout of the sentence's words before its last automatic fix, while no later word has finished.
  libkeyboard::input_source_ptr layout_left_for_fix_;
  libkeyboard::input_source_ptr layout_before_break_;
  bool break_at_sentence_start_ = false;
  bool nothing_known_before_ = true;
  // The word being typed was typed, at least in part, while the engine was turned away.
  bool word_unjudged_ = false;
  std::optional<switched_words> taken_along_;
  // The layout of the last fix decided on a word, from the fix until the word after it; all of its words once
  // its word finished.
  libkeyboard::input_source_ptr last_fix_layout_;
  std::optional<fixed_words> last_fix_words_;
};
