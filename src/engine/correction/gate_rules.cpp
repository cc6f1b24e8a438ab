#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"

namespace {

constexpr std::size_t longest_judged_word = 30;
constexpr std::size_t shortest_judged_word = 3;

}  // namespace

void follow_context_text(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!input.context_layout)
    return;
  if (input.context_layout == word.current) {
    fix.veto_as_typed(word);
  } else if (input.context_layout == word.other) {
    fix.retype_in_other(word);
    fix.from_context = true;
    fix.vetoed = true;
  }
}

void keep_word_converted_by_hand(const correction_input& input, pending_fix& fix) {
  if (input.converted_by_hand)
    fix.veto_as_typed(input.word);
}

// A word is judged while typed from its third letter, not counting the quotation marks before it.
void keep_word_not_judged(const correction_input& input, pending_fix& fix) {
  const std::u16string& text = input.word.current_text;
  const bool long_enough = text.size() - input.marks.opening >= shortest_judged_word;
  if ((!input.end_of_word && !long_enough) || text.size() > longest_judged_word || input.judging_paused)
    fix.veto_as_typed(input.word);
}

// Digits and signs as the current layout types them ("3:", "480,000", "..."), abbreviations ("i.e."),
// initials ("Ц."), numbers with their endings and words ended by an apostrophe are left as typed, although
// the other layout reads some of their keys as letters; signs that the other layout reads as a frequent word
// of two letters or more ("}[" for "Їх") are judged as that word.
void keep_numbers_and_signs(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  const std::u16string& text = word.current_text;
  if (ends_with_letter_apostrophe(text) || (!has_letter(text) && !signs_of_a_word(word, input.classifier)) ||
      input.number_ending || is_number_or_abbreviation(text, input.marks) ||
      stays_an_initial(word, input.classifier))
    fix.veto_as_typed(word);
}
