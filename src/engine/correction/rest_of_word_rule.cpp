#include <algorithm>

#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/pair_choice.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// Up to this many units, not counting the marks around it, a word typed where the context capture could not
// read what comes before stays as typed: a rest that short ("р" of "ми", a click, "р") is part of the word
// before the caret more often than any word of the other language.
constexpr std::size_t longest_kept_rest = 2;
// Up to this many, it goes to the other layout only as a word so frequent there that it decides alone, or
// one the model knows whole with at least this evidence: one that the language's running text uses about a
// dozen times or more, not a rare abbreviation ("tn").
constexpr std::size_t longest_short_rest = 3;
constexpr std::int32_t short_rest_evidence = 120;

}  // namespace

// After a click or a focus change the engine does not know the text before the caret, unless the context
// capture read it: keys typed there in small letters may be the rest of a word ("прив", a click, "ет"),
// which read alone is often no word of either language and, when short, a single letter or a rare
// abbreviation of the other ("tn" for "ет", "h" for "р"). Such a word of up to three letters goes to the
// other layout only as a word in use there, and one of one or two letters not at all when a capture ran and
// could not read the text before it. A capital in either reading begins a word (a sentence, a name, an
// acronym); a password reading is left to the password rules. A word the program switched while it was typed
// goes back to the keys' own reading freely, and one after white space or a punctuation mark that the capture
// read is judged as any.
void apply_rest_of_word_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!fix.retypes || fix.word_done || fix.to == word.current || !input.complete() ||
      !input.sentence.nothing_known_before() || input.fixed_while_typed || input.context_begins_word)
    return;
  const auto has_capital = [](const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return base::is_upper(c); });
  };
  const std::u16string target = trim_spaces(word_of_reading(fix.to_text, input.marks));
  if (target.size() > longest_short_rest || has_capital(word.current_text) || has_capital(fix.to_text))
    return;
  const language_pair pair = input.languages();
  const auto evidence = whole_word_score(target, pair, input.classifier);
  if ((target.size() > longest_kept_rest || !input.context_unread) &&
      ((evidence && *evidence >= short_rest_evidence) || input.classifier.has_decisive_match(target, pair)))
    return;
  fix.keep_as_typed(word);
  fix.phrase.close();
}
