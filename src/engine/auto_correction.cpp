#include <algorithm>

#include "base/chars.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"

namespace {

// The rules of the decision in the order they run: a later rule overrides what an earlier one settled, unless
// that one vetoed any change. The gates come first: the text around the word, a conversion by hand, words the
// engine does not judge, numbers and signs. The word's own verdict follows; the phrase rule judges the words
// before it when that verdict leaves it open; a switch then needs evidence that the other reading is what its
// language writes (where the layouts type letters alike, a typo'd word stays), a word of a weak shape is
// switched only when one score of its evidence and the sentence's language outweighs the cost of retyping a
// word typed right (scored_choice.cpp, whose costs decision_costs.h names), a switch never goes to a reading
// that ends in an opening bracket, and a word typed on the layout of the program's last switch may go back to
// the sentence's; the rules of the sentence so far (settled, its language, end signs shown as letters, terms
// of the other script) then refine the choice; the rest of a word after a click goes over only as a word in
// use; a word switched while typed that goes back takes back the words its switch took along, and the words
// of the program's last fix go back with the next word when that one goes back; the capitals are mended in
// the layout chosen; the lead goes along with a word that is switched.
constexpr correction_rule correction_rules[] = {
    follow_context_text,     keep_word_converted_by_hand, keep_word_not_judged,  keep_numbers_and_signs,
    apply_verdict_rule,      follow_decided_word,         apply_phrase_rule,     apply_evidence_rule,
    apply_scored_choice,     apply_open_bracket_rule,     apply_alike_typo_rule, apply_own_switch_rule,
    apply_settled_rule,      apply_sentence_rule,         apply_end_sign_rule,   apply_foreign_word_rule,
    apply_rest_of_word_rule, take_back_words_taken_along, apply_last_fix_rule,   apply_capitalisation_rule,
    apply_lead_rule,
};

// The last word finished before the one being typed is a number.
bool follows_number(const typing_context& typed) {
  if (!typed.end_recorded || typed.finished_words.empty())
    return false;
  const std::u16string number = trim_spaces(typed.finished_words.back());
  return !number.empty() && std::all_of(number.begin(), number.end(), base::is_digit);
}

}  // namespace

bool typing_engine::decide_correction(const decision_key& key,
                                      const word_readings& word,
                                      LayoutClassifier& classifier,
                                      const action_sink& sink) {
  const std::u16string& text = word.current_text;
  const bool delimiter_end = ends_with_word_delimiter(text);
  // A word ended by a hyphen is the first part of a compound ("тик-так", "ju-jitsu"): it is judged as the
  // start of a word, and one its reading leaves undecided goes with the next part, which then decides the
  // whole compound.
  const bool compound_part =
      text.size() >= 2 && text.back() == u'-' && !base::is_space(text[text.size() - 2]);
  const std::u16string& last_fixed_text = fix_state.last_fixed_text();
  const bool converted_by_hand = by_hand.converted() && (is_prefix(last_fixed_text, word.other_text) ||
                                                         is_prefix(word.other_text, last_fixed_text));
  const bool judging_paused = fix_state.word_done() || !captured_keys.empty() ||
                              context.state == context_state::checking_selection ||
                              context.state == context_state::copying_context;

  const std::u16string& before = context.context_text;
  const bool context_begins_word =
      context.caret_at_text_start ||
      (!before.empty() && (base::is_space(before.back()) || is_end_punctuation(before.back())));
  const libkeyboard::input_source_ptr context_layout =
      unique_layout_for_text(before, {word.first, word.second});
  const bool capture_ran =
      context.state == context_state::context_captured || context.state == context_state::no_context;
  const correction_input input{word,
                               marks_of(text),
                               delimiter_end || ends_with_punctuation(text),
                               delimiter_end,
                               compound_part,
                               key.tab,
                               field_hint,
                               context_layout,
                               context_begins_word,
                               capture_ran && !context_begins_word && !context_layout,
                               converted_by_hand,
                               judging_paused,
                               fix_state.auto_fixed(),
                               follows_number(word_buffer),
                               is_number_ending(word_buffer),
                               sentence,
                               classifier};
  pending_fix fix;
  fix.phrase = phrase.for_decision();
  for (const correction_rule rule : correction_rules) {
    rule(input, fix);
    if (fix.vetoed)
      break;
  }
  if (fix.from_context)
    return apply_context_rule(key, word, sink);
  take_decision_memory(fix);
  return emit_fix(key, fix, sink);
}
