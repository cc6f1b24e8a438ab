#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/near_words.h"
#include "engine/correction/rules.h"
#include "engine/pair_choice.h"
#include "engine/word_buffer.h"
#include "kvt/layout/layout_classifier.h"

// The program's last fix switched a word, read with the words before it, and the next word (after any words
// waiting for the phrase rule) goes back to the layout they were typed in: the user went on typing in the
// layout they had, and the fixed words were theirs too, the word typed with a typo ("Кгда" switched to "Rulf"
// until "жена" came, "А ккуда" to "F rrelf", "Вті," to "Dns?" until "ми" came). They go back with the next
// word when the fixed word's reading as typed is one typo from a word the model knows in that layout and the
// reading it was switched to is no decisive match there: a rarer word of the other language ("dns", "lev")
// is no evidence against the words the user goes on typing. A term that the other language's running text
// writes, switched alone inside the sentence, stays: the user forgot the switch for that word alone ("по irc
// или"). Layouts that type letters alike are left to the sentence rule.
void apply_last_fix_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!fix.retypes || fix.from != word.current || fix.to != word.other || fix.sentence_start || fix.with_lead)
    return;
  const sentence_memory::fixed_words* fixed = input.sentence.words_last_fixed_to(word.current);
  if (!fixed || read_alike(fixed->word.shown, fixed->word.other_text))
    return;
  const std::u16string& shown_word = fixed->word.shown;
  const std::u16string& typed_word = fixed->word.other_text;
  const std::u16string shown = trim_spaces(word_of_reading(shown_word, marks_of(shown_word)));
  const std::u16string typed = trim_spaces(word_of_reading(typed_word, marks_of(typed_word)));
  const language_pair pair = input.languages();
  const LayoutClassifier& classifier = input.classifier;
  // The reading switched to keeps the words as a decisive match, or, switched alone inside the sentence, as
  // any word that running text writes (decisive ones among them).
  const bool switched_alone = input.sentence.typed_after_fix_to(word.current);
  if (letters_in(typed) < shortest_judged_typo ||
      (switched_alone ? written_in_running_text(shown, pair, classifier)
                      : classifier.has_decisive_match(shown, pair)) ||
      !one_typo_from_a_word(typed, *word.other, pair, classifier, false))
    return;
  // The words waiting between them go back too: the retyping replaces the phrase.
  const std::u16string& phrase = fix.phrase.text;
  fix.sentence_start = sentence_language::retyping{
      fixed->all.shown + phrase,
      fixed->all.other_text + word.other->translate_text_from(phrase, word.current)};
}
