#include "engine/sentence_memory.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/actions.h"
#include "engine/correction/switch_by_hand.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"
#include "engine/word_buffer.h"

namespace {

// From this many words left as typed, a sentence is taken to be in their layout's language.
constexpr std::int32_t settled_sentence = 2;
// Words up to this many units, not counting the white space around them, are short.
constexpr std::size_t longest_short_word = 3;
// Up to this many small letters before a full stop make an abbreviation ("н.", "гг."), not a sentence's end.
constexpr std::size_t longest_abbreviation = 2;

bool is_small_abbreviation(const std::u16string& word) {
  const std::u16string text = trim_spaces(word);
  if (text.size() < 2 || text.back() != u'.' || text.size() - 1 > longest_abbreviation)
    return false;
  return std::all_of(text.begin(), text.end() - 1, [](char16_t c) { return base::is_lower(c); });
}

bool is_short_word(const std::u16string& word) {
  return has_letter(word) && trim_spaces(word).size() <= longest_short_word;
}

bool in_pair(const libkeyboard::input_source_ptr& layout, const layout_pair& pair) {
  return layout && pair.first && pair.second && (layout == pair.first || layout == pair.second);
}

// Signs, or a number with or without an ending ("25ер" for "25th"): nothing that tells the word's layout.
bool tells_no_layout(const std::u16string& word) {
  return !has_letter(word) || std::any_of(word.begin(), word.end(), base::is_digit);
}

// The word ends the lead's sentence or line; where the lead is held on a switch, and so may be typed in the
// wrong layout, a sign that ends a sentence only as the screen shows it ends none ("Gfpmytq?" for
// "Пазьней,").
bool ends_the_lead(const sentence_memory::finished_word& word, bool held_on_switch) {
  return ends_sentence_or_line(*word.text) && !(held_on_switch && !ends_sentence_or_line(word.other_text));
}

// A single sign that the pair's other layout reads as a letter ('"' for "Є"): a one-letter word typed in the
// wrong layout, which the lead may take along.
bool is_sign_of_a_letter(const std::u16string& word,
                         const libkeyboard::input_source_ptr& layout,
                         const layout_pair& pair) {
  const std::u16string text = trim_spaces(word);
  if (text.size() != 1 || base::is_letter(text[0]) || !in_pair(layout, pair))
    return false;
  const auto& other = layout == pair.first ? pair.second : pair.first;
  return has_letter(other->translate_text_from(text, layout));
}

}  // namespace

void sentence_memory::forget() {
  lead_ = {};
  sentence_.clear();
  settled_words_ = 0;
  kept_words_ = 0;
  settled_layout_.reset();
  sentence_fix_layout_.reset();
  layout_left_for_fix_.reset();
  layout_before_break_.reset();
  break_at_sentence_start_ = false;
  nothing_known_before_ = true;
  taken_along_.reset();
  last_fix_layout_.reset();
  last_fix_words_.reset();
}

void sentence_memory::turn_away() {
  forget();
  word_unjudged_ = true;
}

void sentence_memory::word_finished(const finished_word& word, const LayoutClassifier& classifier) {
  if (word_unjudged_) {
    word_unjudged_ = false;
    forget();
    return;
  }
  if (word.text)
    nothing_known_before_ = false;
  // Names and terms typed on after the program switched one of them alone go on in its layout by the
  // program's doing too ("Git, SVN" after "Git" was switched): the user has not switched yet.
  const bool term_after_fix = word.text && word.layout && word.layout == sentence_fix_layout_ &&
                              begins_with_capital(*word.text);
  if (!(word.fixed || term_after_fix) || !word.text || ends_sentence_or_line(*word.text))
    layout_left_for_fix_.reset();
  update_last_fix(word);
  const bool held = held_on_switch(word, classifier);
  update_lead(word, held);
  update_sentence(word, classifier);
  update_settled(word, held, known_as_typed(word, classifier));
  if (word.ended_by_break) {
    layout_before_break_ = word.layout;
    break_at_sentence_start_ = !word.word_before || (ends_sentence_or_line(*word.word_before) &&
                                                     !is_small_abbreviation(*word.word_before));
  } else if (!word.waits_for_phrase)
    layout_before_break_.reset();
}

void sentence_memory::fix_performed(const fix_mistyped_layout_action& action,
                                    const libkeyboard::input_source_ptr& to,
                                    const std::u16string& keys_read) {
  lead_.end();
  layout_before_break_.reset();
  if (to)
    sentence_.fixed(action.typed, action.replacement, action.phrase, keys_read, to);
  else
    sentence_.forget_shown();
  note_words_taken_along(action, keys_read);
  // A second fix of the word being typed takes it back to a reading of the user's own.
  const bool second_fix = last_fix_layout_ && !last_fix_words_;
  const bool on_word = action.kind == fix_mistyped_layout_action::decided_on_word && !second_fix;
  last_fix_layout_ = on_word ? to : nullptr;
  last_fix_words_.reset();
  if (action.kind != fix_mistyped_layout_action::decided_on_word)
    return;
  sentence_fix_layout_ = to;
  if (settled_layout_ != to && !action.phrase)
    layout_left_for_fix_ = settled_layout_;
  else
    layout_left_for_fix_.reset();
}

void sentence_memory::erased_in_word() {
  sentence_.erased_in_word();
}

void sentence_memory::phrase_kept_as_typed() {
  lead_.end();
}

bool sentence_memory::settled_in(const libkeyboard::input_source_ptr& layout, std::int32_t waiting) const {
  return settled_words_ >= settled_sentence + waiting && settled_layout_ == layout;
}

bool sentence_memory::began_in(const libkeyboard::input_source_ptr& layout) const {
  return kept_words_ >= 1 && settled_layout_ == layout;
}

bool sentence_memory::chosen_after_fix(const libkeyboard::input_source_ptr& layout) const {
  return sentence_fix_layout_ && sentence_fix_layout_ != layout;
}

bool sentence_memory::typed_after_fix_to(const libkeyboard::input_source_ptr& layout) const {
  return layout_left_for_fix_ && sentence_fix_layout_ == layout;
}

const sentence_memory::fixed_words* sentence_memory::words_last_fixed_to(
    const libkeyboard::input_source_ptr& layout) const {
  return last_fix_words_ && last_fix_layout_ == layout ? &*last_fix_words_ : nullptr;
}

// A fix typed the words before the word being typed and the word, one unit for each: the units before the
// word's own are the words it took along.
void sentence_memory::note_words_taken_along(const fix_mistyped_layout_action& action,
                                             const std::u16string& keys_read) {
  taken_along_.reset();
  const std::u16string& typed = action.typed;
  const std::u16string& replacement = action.replacement;
  if (!action.phrase || typed.size() != replacement.size() || replacement.size() <= keys_read.size())
    return;
  const std::size_t before = replacement.size() - keys_read.size();
  taken_along_ = switched_words{replacement.substr(0, before), typed.substr(0, before)};
}

bool sentence_memory::switched_by_hand_to(const libkeyboard::input_source_ptr& layout) const {
  return layout_before_break_ && layout_before_break_ != layout;
}

bool sentence_memory::known_as_typed(const finished_word& word, const LayoutClassifier& classifier) const {
  return word.text && in_pair(word.layout, word.pair) &&
         known_where_typed(*word.text, word.other_text,
                           language_pair{word.pair.first->language(), word.pair.second->language()},
                           classifier);
}

bool sentence_memory::held_on_switch(const finished_word& word, const LayoutClassifier& classifier) const {
  return word.text && !word.fixed && break_at_sentence_start_ && switched_by_hand_to(word.layout) &&
         in_pair(word.layout, word.pair) && !known_as_typed(word, classifier);
}

// A short word left as typed joins the lead, after the phrase it closes, and so does a single sign that the
// other layout reads as a letter; a word held on a switch joins it whatever its length, and after such words
// signs and numbers do too; the first part of a hyphenated word starts it anew, to go with the rest of the
// word alone; a longer word, a fixed one, other signs, the end of a sentence or line, a word of another
// layout, or a key that moved the caret ends it.
void sentence_memory::update_lead(const finished_word& word, bool held) {
  if (!word.text || word.fixed || ends_the_lead(word, held || lead_.held_on_switch)) {
    lead_.end();
    return;
  }
  if (word.layout != lead_.layout) {
    lead_.end();
    lead_.layout = word.layout;
  }
  if (word.waits_for_phrase)
    return;
  lead_.text += word.phrase;
  if (held) {
    lead_.text += *word.text;
    lead_.held_on_switch = true;
  } else if (lead_.held_on_switch && tells_no_layout(*word.text)) {
    lead_.text += *word.text;
  } else if (is_compound_part(*word.text)) {
    lead_.end();
    lead_.text = *word.text;
  } else if (is_short_word(*word.text) || is_sign_of_a_letter(*word.text, word.layout, word.pair)) {
    lead_.text += *word.text;
  } else {
    lead_.end();
  }
}

// The words of the last fix are kept for the word after them and the words waiting for the phrase rule
// between them; any other word that finishes drops them, and so does a sentence's end in both readings of
// the fixed word. A fixed word that waits for the phrase rule goes with the phrase instead. The words a fix
// took along are kept while its word is typed.
void sentence_memory::update_last_fix(const finished_word& word) {
  const bool fixed_word = word.fixed && word.text && last_fix_layout_ && !last_fix_words_ &&
                          !word.waits_for_phrase &&
                          !(ends_sentence_or_line(*word.text) && ends_sentence_or_line(word.other_text));
  const bool waits_after_them = last_fix_words_ && !word.fixed && word.waits_for_phrase;
  if (fixed_word) {
    const switched_words last{*word.text, word.other_text};
    const switched_words before = taken_along_.value_or(switched_words{});
    last_fix_words_ = fixed_words{{before.shown + last.shown, before.other_text + last.other_text}, last};
  } else if (!waits_after_them) {
    last_fix_layout_.reset();
    last_fix_words_.reset();
  }
  taken_along_.reset();
}

// A sentence's end, a line break or a key that moved the caret starts the count of its words anew.
void sentence_memory::update_sentence(const finished_word& word, const LayoutClassifier& classifier) {
  const layout_pair& pair = word.pair;
  if (!word.text || (ends_sentence_or_line(*word.text) && !is_small_abbreviation(*word.text)) ||
      !in_pair(word.layout, pair) || !sentence_.applies_to(pair.first, pair.second)) {
    sentence_.clear();
    return;
  }
  sentence_.add(*word.text, word.other_text, word.layout,
                language_pair{pair.first->language(), pair.second->language()}, classifier);
}

// A word left as typed in the layout of the words before it adds to them, unless it was held on a switch,
// which alone kept it; a fixed word, a word of another layout, the end of a sentence or line, or a key that
// moved the caret starts them anew.
void sentence_memory::update_settled(const finished_word& word, bool held, bool known) {
  // A key that ends the word without text of its own (the layout hotkey among them) keeps the layout of the
  // sentence's last fix.
  if (word.text && ends_sentence_or_line(*word.text))
    sentence_fix_layout_.reset();
  if (!word.text || ends_sentence_or_line(*word.text)) {
    settled_words_ = 0;
    kept_words_ = 0;
    settled_layout_.reset();
    return;
  }
  if (word.fixed || word.layout != settled_layout_) {
    settled_words_ = 0;
    kept_words_ = 0;
    settled_layout_ = word.layout;
    if (word.fixed)
      return;
  }
  if (has_letter(*word.text) && !held) {
    ++settled_words_;
    kept_words_ += known && !word.waits_for_phrase ? 1 : 0;
  }
}
