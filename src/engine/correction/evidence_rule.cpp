#include <algorithm>
#include <string_view>

#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/near_words.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// The short words, judged by whether the model knows their other reading whole.
constexpr std::size_t shortest_short_word = 2;
constexpr std::size_t longest_short_word = 3;

// Letters of the Latin script and none of its vowels ("kbps", "Gbps"): an abbreviation, no English word.
bool latin_without_vowel(const std::u16string& word) {
  return std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x80 && base::is_letter(c); }) &&
         word.find_first_of(u"aeiouyAEIOUY") == std::u16string::npos;
}

// One Latin letter before a full stop or a quotation mark ("x.", "h\"" of "\"h\""): a key or a variable the
// sentence names, typed in the Cyrillic layout; a short chat word reads as a letter after a bracket or before
// a comma ("[p", "v,").
bool named_letter(const std::u16string& word) {
  return word.size() == 2 && word[0] < 0x80 && base::is_letter(word[0]) &&
         std::u16string_view(u".\"'").find(word[1]) != std::u16string_view::npos;
}

// A word of two or three letters stays as typed unless its other reading is a word the model knows whole
// there: chat and abbreviations are written short ("хз", "мб", "кмк", "brb"), and the model knows the short
// words of a language. A short word of the Latin script typed in the Cyrillic layout is as often an
// abbreviation the model does not know, so one with a vowel goes there all the same ("дщд" for "lol"), and so
// does a letter before a sign named in the sentence ("чю" for "x."), or one after the sentence's last fix
// went to the other layout, whose words it may go on with ("рб" for "h,"). A reading with more letters than
// the word is a longer word whose letters the keys typed as signs ("\"kfv" for "Элам"), and before a word
// of the sentence is known (`inside`), a capital begins a name as often ("Zhk" for "Ярл"): these are judged
// as other words are.
bool short_word_stays(const std::u16string& typed,
                      const std::u16string& other,
                      bool other_known,
                      bool after_fix,
                      bool inside) {
  const std::size_t letters = letters_in(typed);
  if (letters < shortest_short_word || letters > longest_short_word)
    return false;
  const bool signs_for_letters =
      letters_in(other) < shortest_short_word && !after_fix && !named_letter(other);
  const bool unknown_there = !other_known && letters_in(other) <= letters &&
                             (inside || std::none_of(typed.begin(), typed.end(), base::is_upper)) &&
                             (!into_latin_script(typed, other) || latin_without_vowel(other));
  return signs_for_letters || unknown_there;
}

// A word whose Latin reading has capitals is as often a name or an acronym typed in the wrong layout.
bool any_latin_capital(const std::u16string& typed, const std::u16string& other) {
  return into_latin_script(typed, other) && std::any_of(other.begin(), other.end(), base::is_upper);
}

// The program switched the word while it was typed, on the evidence of its first letters; at its end its
// reading in the layout it was begun in is a known word drawn out, a short word that stays as typed, or a
// word mistyped inside a sentence begun with a known word in that layout, and the reading it was switched to
// is no word the model knows, no decisive match, nor one with capitals (a name or an acronym): it goes back
// ("Мдурый" switched at "Мду" to "Vlehsq", "кмк" switched to "rvr"). A reading switched to that is a known
// word goes back only as a typo of a word so frequent that it decides alone ("kepe" switched to "лузу").
// The whole word also goes back when the model finds both its readings equally likely and the one switched
// to is no known word nor one typo from one: the evidence of the first letters is gone ("сіеьгуань" switched
// at "сіеь" to "cstmuefym").
void take_back_switch_in_word(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  const language_pair pair = input.languages();
  const LayoutClassifier& classifier = input.classifier;
  const std::u16string shown = trim_spaces(word_of_reading(word.current_text, input.marks));
  const std::u16string begun_as = trim_spaces(word_of_reading(word.other_text, input.marks));
  const std::size_t letters = letters_in(begun_as);
  if (letters < shortest_judged_typo || classifier.has_decisive_match(shown, pair))
    return;
  const bool shown_known = classifier.has_whole_word(shown, pair, false);
  // The sentence's last fix is the word's own switch.
  const sentence_memory& sentence = input.sentence;
  const bool short_word_kept = !shown_known && letters <= longest_short_word &&
                               !has_drawn_out_letter(begun_as) && !any_latin_capital(begun_as, shown) &&
                               short_word_stays(begun_as, shown, false, false, sentence.began_in(word.other));
  const bool typo_kept = sentence.began_in(word.other) &&
                         !std::any_of(shown.begin(), shown.end(), base::is_upper) &&
                         one_typo_from_a_word(begun_as, *word.other, pair, classifier, shown_known);
  const bool evidence_gone =
      fix.tied && !shown_known && !one_typo_from_a_word(shown, *word.current, pair, classifier, false);
  if (!((!shown_known && drawn_out_rather_than(begun_as, shown, pair, classifier)) || short_word_kept ||
        typo_kept || evidence_gone))
    return;
  fix.retype_in_other(word);
  // A short word taken back before the sentence is known waits for the words after it, which tell the layout.
  if (short_word_kept && !sentence.began_in(word.other))
    fix.phrase.keep_open();
}

}  // namespace

// A word goes to the other layout only on evidence that its other reading is what the other language writes,
// never only because its reading as typed is unknown to the model: a word typed right with a typo, or with a
// letter drawn out, often reads as no known word, while its other reading has the starts and ends of words
// as often as a word typed in the wrong layout ("Кгда" against "Rulf").
// - A word with a letter drawn out ("нуууу"), whose other reading draws out a letter too, stays when it is a
//   known word with the runs cut and the other reading is none, or when it draws out vowels.
// - A short word stays unless its other reading is a word the model knows whole there ("хз" against "[p",
//   "кмк" against "rvr", "brb" against "ики"; not "ЩЫб" against "OS,", nor a reading with Latin capitals).
// Inside a sentence begun with a word the model knows in the word's layout, or typed there after a fix:
// - Latin letters without a vowel after a number ("128 kbps") are a unit: the word stays unless its other
//   reading is a word so frequent that it decides alone;
// - a word one typo away from a known word stays; when its other reading is a word the other language's
//   running text writes, or the word as typed is one known only from a dictionary, only as a typo of a word
//   so frequent that it decides alone ("kepe" against "лузу", "дуе" for "дуже" against "let"; "руи" for
//   "руки" stays against "heb", which English is known to write only from a dictionary).
// Such a word stays whatever the later rules find. Layouts that type letters alike are left to the rules
// after it.
void apply_evidence_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  const bool alike = read_alike(word.current_text, word.other_text);
  if (alike)
    return;
  if (input.fixed_while_typed && input.complete() && !fix.retypes && !fix.word_done) {
    take_back_switch_in_word(input, fix);
    return;
  }
  // A word the program switched while it was typed is not the user's reading of it: its switch back is not
  // held.
  if (!fix.retypes || fix.word_done || fix.from != word.current || fix.to == word.current ||
      input.fixed_while_typed)
    return;
  const language_pair pair = input.languages();
  const LayoutClassifier& classifier = input.classifier;
  const std::u16string shown = trim_spaces(word_of_reading(word.current_text, input.marks));
  const std::u16string other = trim_spaces(word_of_reading(fix.to_text, input.marks));
  if (has_drawn_out_letter(shown)) {
    if (drawn_out_rather_than(shown, other, pair, classifier))
      fix.veto_as_typed(word);
    return;
  }
  if (!input.complete())
    return;
  const bool other_known = classifier.has_whole_word(other, pair, false);
  const sentence_memory& sentence = input.sentence;
  const bool after_fix = sentence.chosen_after_fix(word.current);
  const bool inside = sentence.began_in(word.current) || after_fix;
  // A word that stays before the sentence is settled waits for the words after it, which tell the layout.
  const auto stays = [&] {
    fix.veto_as_typed(word);
    fix.sentence_start.reset();
    if (!(sentence.settled_in(word.current) || after_fix) && !fix.keeps_phrase)
      fix.phrase.keep_open();
  };
  if (any_latin_capital(shown, other))
    return;
  const std::size_t letters = letters_in(shown);
  if (letters >= shortest_short_word && letters <= longest_short_word) {
    // At a sentence's start, words waiting before it that decide with it are evidence of their own.
    const bool phrase_decides = !inside && !fix.phrase.text.empty();
    if (short_word_stays(shown, other, other_known || phrase_decides, after_fix, inside)) {
      stays();
      return;
    }
    if (letters < shortest_judged_typo)
      return;
  }
  if (!inside)
    return;
  if (input.after_number && latin_without_vowel(shown) && !classifier.has_whole_word(other, pair, true)) {
    stays();
    return;
  }
  const bool shown_known = classifier.has_whole_word(shown, pair, false);
  const bool other_written = other_known && written_in_running_text(other, pair, classifier);
  if ((shown_known && written_in_running_text(shown, pair, classifier)) ||
      !one_typo_from_a_word(shown, *word.current, pair, classifier, shown_known || other_written))
    return;
  stays();
}
