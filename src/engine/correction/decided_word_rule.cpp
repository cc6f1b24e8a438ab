#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"

// A word whose own reading decided its layout settles the phrase of ambiguous words before it: the phrase
// goes with the word (retyped with it when the word is fixed) instead of the phrase summary overruling the
// word. The phrase summary reads one layout's text only and lets a single ambiguous letter outweigh a word
// the model knows. Inside a sentence whose words so far were left as typed, or typed in a layout the user
// went back to after a fix, a phrase of words the model knows as typed stays as typed, unless its other
// reading is words too that clearly win: a word of another script there is often a name or a term
// ("используется в Debian" typed in the Russian layout keeps its "в", and so does "Google и Facebook").
// Layouts that type letters alike are left to the sentence rule.
void follow_decided_word(const correction_input& input, pending_fix& fix) {
  const std::u16string& phrase = fix.phrase.text;
  if (!fix.decided || phrase.empty())
    return;
  fix.phrase.close();
  const word_readings& word = input.word;
  // The phrase's own words are counted among the words left as typed: the sentence needs as many before them.
  const auto phrase_words = static_cast<std::int32_t>(words_in(phrase));
  const bool settled = input.sentence.settled_in(word.current, phrase_words);
  const bool chosen_after_fix = input.sentence.chosen_after_fix(word.current);
  if (!fix.retypes || fix.from != word.current || fix.to == word.current)
    return;
  const std::u16string translated = fix.to->translate_text_from(phrase, fix.from);
  const language_pair pair = input.languages();
  const LayoutClassifier& classifier = input.classifier;
  // Elsewhere, as at a sentence's start, a word of small letters or a single letter stays before a name,
  // term or acronym switched to the Latin script ("в Debian", "У GNOME"). The words before an English word
  // of small letters, and a sentence's first word of two letters or more, are as often English typed in the
  // wrong layout ("Ше шы" for "It is", "Ша Ш" for "If I").
  const bool before_latin_name = into_latin_script(phrase, translated) && begins_with_capital(fix.to_text) &&
                                 is_small_or_single_letter_word(trim_spaces(phrase));
  if (!(settled || chosen_after_fix || before_latin_name))
    return;
  if (read_alike(word.current_text, word.other_text) || read_alike(phrase, translated) ||
      !all_whole_words(phrase, pair, classifier))
    return;
  if (all_whole_words(translated, pair, classifier) &&
      other_reading_wins(run_summary(classifier, phrase, translated, pair),
                         run_summary(classifier, translated, phrase, pair)))
    return;
  fix.keep_phrase_as_typed();
}
