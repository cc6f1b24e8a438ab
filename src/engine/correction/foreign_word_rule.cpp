#include <algorithm>

#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_core.h"
#include "engine/correction/word_shape.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// A word of another script inside the sentence is taken for one from this many letters, or from the shortest
// judged word in capitals (an acronym): shorter ones are as often names of the sentence's own language.
constexpr std::size_t shortest_foreign_word = 4;
constexpr std::size_t shortest_acronym = 3;
// The first part of a hyphenated word in capitals is an acronym from two letters ("IP-адрес"), and so is a
// term ended by a number.
constexpr std::size_t shortest_compound_acronym = 2;

}  // namespace

// A word left as typed in a script other than Latin that the model does not know whole, whose Latin reading
// is a word the model knows whole without the signs at its end: a name, term or acronym typed in the wrong
// layout inside the sentence ("Щксфю" for "Orca.", "ГЫИ" for "USB"), which the words around it and its own
// letters do not decide. A word whose own verdict kept it, a learned one among them, stays.
void apply_foreign_word_rule(const correction_input& input, pending_fix& fix) {
  if (!input.end_of_word)
    return;
  const word_readings& word = input.word;
  const std::u16string& phrase = fix.phrase.text;
  const std::u16string& lead = input.sentence.lead();
  const bool compound_part = input.compound_part;
  // The first part of a hyphenated word is judged alone ("ЗВА-" for "PDF-файла"), as long as no earlier
  // word waits for the phrase rule; the rest of one is judged with the first part left as typed before it
  // ("Цш-Аш" for "Wi-Fi").
  const bool after_first_part = !compound_part && phrase.empty() &&
                                input.sentence.lead_layout() == word.current && is_compound_part(lead);
  const language_pair pair = input.languages();
  const LayoutClassifier& classifier = input.classifier;
  const bool waits = compound_part ? !phrase.empty() && !all_whole_words(phrase, pair, classifier)
                                   : fix.phrase.pending && !after_first_part;
  // Words waiting before the first part leave it less to go on: an acronym then needs three letters.
  const bool after_waiting_words = compound_part && !phrase.empty();
  if (fix.retypes || waits || !into_latin_script(word.current_text, word.other_text))
    return;
  const std::u16string shown_text = after_first_part ? lead + word.current_text : word.current_text;
  const std::u16string other_text =
      after_first_part ? word.other->translate_text_from(lead, word.current) + word.other_text
                       : word.other_text;
  // A word whose own verdict kept it stays, unless that verdict took quotation marks for its letters.
  if (fix.decided_as_typed && !opens_with_quote_shown_as_letter(shown_text, other_text))
    return;
  const word_marks marks = after_first_part ? marks_of(shown_text) : input.marks;
  const term_core core = core_of_term(shown_text, other_text, marks, compound_part);
  const std::u16string& shown = core.readings.shown;
  const std::u16string& other = core.readings.other;
  const std::u16string& shown_core = core.shown_core;
  // Of a word in quotation marks shown as letters, the word they enclose is judged again.
  if (fix.decided_as_typed) {
    if (core.closing_quote == 0)
      return;
    const layout_verdict verdict = judge_readings(word, shown_core, other, classifier, true);
    if (verdict.kind == verdict_kind::decided && verdict.language == word.current->language())
      return;
  }
  const auto letters =
      std::count_if(other.begin(), other.end(), [](char16_t c) { return base::is_letter(c); });
  const bool acronym =
      std::none_of(shown_core.begin(), shown_core.end(), [](char16_t c) { return base::is_lower(c); });
  const std::size_t shortest =
      acronym ? ((compound_part && !after_waiting_words) || core.number > 0 ? shortest_compound_acronym
                                                                            : shortest_acronym)
              : shortest_foreign_word;
  // Capitals ended by small letters that are signs in the other reading ("ЗВАб" for "PDF,") are no way of
  // writing a word of the language, whatever the letters spell.
  const bool signs_as_small_letters =
      acronym && std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(shown_core.size()), shown.end(),
                             [](char16_t c) { return base::is_lower(c); });
  if (static_cast<std::size_t>(letters) < shortest ||
      (!signs_as_small_letters && known_parts(shown, pair, classifier)) ||
      !(known_parts(other, pair, classifier) ||
        (acronym && into_latin_script(shown, other) && holds_letter_no_acronym_has(shown_core))))
    return;
  // The reading on the screen must be nothing its language writes: the other reading's evidence, without
  // its end sign, clearly wins. Of a hyphenated word whose parts the other reading has all as known words and
  // the screen's not, that evidence need only be as strong.
  const match_summary shown_summary =
      run_summary(classifier, signs_as_small_letters ? shown_core : shown, other, pair);
  const match_summary other_summary = run_summary(classifier, other, shown_core, pair);
  const bool parts_win = after_first_part && shown_summary.kind == summary_kind::scored &&
                         other_summary.kind == summary_kind::scored &&
                         other_summary.score >= shown_summary.score;
  if (!parts_win && !other_reading_wins(shown_summary, other_summary))
    return;
  fix.retype_in_other(word);
  fix.with_lead = after_first_part;
  fix.phrase.close();
  // The words of the sentence's language waiting before it stay as typed ("WEP и WPA").
  if (!phrase.empty() && all_whole_words(phrase, pair, classifier))
    fix.keep_phrase_as_typed();
}
