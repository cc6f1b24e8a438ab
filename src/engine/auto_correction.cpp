#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"

namespace {

constexpr std::size_t longest_judged_word = 30;
constexpr std::size_t shortest_judged_word = 3;

// The rules of the decision in the order they run: a later rule overrides what an earlier one settled.
// The word's own verdict comes first; the phrase rule judges the words before it when that verdict leaves it
// open, and a word typed on the layout of the program's last switch may go back to the sentence's; the rules
// of the sentence so far (settled, its language, end signs shown as letters, terms of the other script) then
// refine the choice; the capitals are mended in the layout chosen; the lead goes along with a word that is
// switched.
constexpr correction_rule correction_rules[] = {
    apply_verdict_rule,      follow_decided_word,       apply_phrase_rule,   apply_own_switch_rule,
    apply_settled_rule,      apply_sentence_rule,       apply_end_sign_rule, apply_foreign_word_rule,
    apply_rest_of_word_rule, apply_capitalisation_rule, apply_lead_rule,
};

}  // namespace

bool typing_engine::decide_correction(const decision_key& key,
                                      const word_readings& word,
                                      LayoutClassifier& classifier,
                                      const action_sink& sink) {
  const std::u16string& text = word.current_text;
  const word_marks marks = marks_of(text);
  const bool delimiter_end = ends_with_word_delimiter(text);
  const bool end_of_word = delimiter_end || ends_with_punctuation(text);
  // A word is judged while typed from its third letter, not counting the quotation marks before it.
  const bool long_enough = text.size() - marks.opening >= shortest_judged_word;
  // A word ended by a hyphen is the first part of a compound ("тик-так", "ju-jitsu"): it is judged as the
  // start of a word, and one its reading leaves undecided goes with the next part, which then decides the
  // whole compound.
  const bool compound_part =
      text.size() >= 2 && text.back() == u'-' && !base::is_space(text[text.size() - 2]);

  const auto context_layout = unique_layout_for_text(context.context_text, {word.first, word.second});
  if (context_layout == word.current)
    return true;
  if (context_layout == word.other)
    return apply_context_rule(key, word, sink);

  if (manual_converted &&
      (is_prefix(last_fixed_text, word.other_text) || is_prefix(word.other_text, last_fixed_text)))
    return true;
  if ((!end_of_word && !long_enough) || text.size() > longest_judged_word || word_done ||
      !captured_keys.empty())
    return true;
  if (context.state == context_state::checking_selection || context.state == context_state::copying_context)
    return true;
  if (ends_with_letter_apostrophe(text))
    return true;
  // Digits and signs as the current layout types them ("3:", "480,000", "..."), abbreviations ("i.e."),
  // initials ("Ц."), numbers with their endings are left as typed, although the other layout reads some of
  // their keys as letters; signs that the other layout reads as a frequent word of two letters or more ("}["
  // for "Їх") are judged as that word.
  if ((!has_letter(text) && !signs_of_a_word(word, classifier)) || is_number_ending(word_buffer) ||
      is_number_or_abbreviation(text, marks) || stays_an_initial(word, classifier))
    return true;

  const correction_input input{word,    marks,      end_of_word, delimiter_end, compound_part,
                               key.tab, field_hint, sentence,    classifier};
  pending_fix fix;
  fix.phrase = {phrase, phrase_pending, phrase_mode};
  for (const correction_rule rule : correction_rules)
    rule(input, fix);
  take_decision_memory(fix);
  return emit_fix(key, fix, sink);
}
