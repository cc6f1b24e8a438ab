#include "engine/correction/near_words.h"
#include "engine/correction/rules.h"
#include "engine/pair_choice.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// A word of fewer letters is not judged for a typo.
constexpr std::size_t shortest_alike_typo = 4;

}  // namespace

// Where the layouts type letters alike, a word of four letters or more one typo from a word the model knows
// in the layout it was typed in stays as typed, when neither reading is a known word: the other reading
// turns a letter into one of its own language's ("выыбираться" against "віібираться"), and the sentence's
// language would retype it, unless the sentence is clearly in the other language. A word switched while
// typed goes back so at its end.
void apply_alike_typo_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!input.complete() || fix.word_done || (input.fixed_while_typed && fix.retypes) ||
      !read_alike(word.current_text, word.other_text))
    return;
  const language_pair pair = input.languages();
  const LayoutClassifier& classifier = input.classifier;
  const auto& typed_in = input.fixed_while_typed ? word.other : word.current;
  const std::u16string shown = trim_spaces(word_of_reading(word.current_text, input.marks));
  const std::u16string other = trim_spaces(word_of_reading(word.other_text, input.marks));
  const std::u16string& typed = input.fixed_while_typed ? other : shown;
  // A sentence clearly in the other language was typed in the wrong layout: the sentence rule decides.
  const std::string language = input.sentence.words_language().language(pair);
  if (!language.empty() && language != typed_in->language())
    return;
  if (letters_in(typed) < shortest_alike_typo || shown == other ||
      classifier.has_whole_word(shown, pair, false) || classifier.has_whole_word(other, pair, false) ||
      !one_typo_from_a_word(typed, *typed_in, pair, classifier, false))
    return;
  if (!input.fixed_while_typed) {
    fix.veto_as_typed(word);
    return;
  }
  fix.retype_in_other(word);
  fix.vetoed = true;
}
