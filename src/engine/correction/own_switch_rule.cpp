#include <algorithm>

#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"

namespace {

// The other reading's weight in running text by which it wins: about two word starts or ends.
constexpr std::int32_t own_switch_weight = 20;

}  // namespace

// Right after a word of the Latin script that the program corrected inside a sentence of the other script,
// and switched to its layout, the next word is typed on that layout by the program's doing: a user who had
// not switched for the term types it on the keys of the sentence's layout ("Debra b" for "Debra и"). A word
// of small letters there goes back to the sentence's layout, whatever the words after it read as, when its
// other reading is a word that the sentence's language uses clearly more than the screen's language uses
// the reading on the screen. A capital more often goes on with the term ("GNU C", "Mac OS X").
void apply_own_switch_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!input.complete() || fix.retypes || fix.decided_as_typed ||
      !input.sentence.typed_after_fix_to(word.current) ||
      !into_latin_script(word.other_text, word.current_text))
    return;
  const std::u16string shown = trim_spaces(word_of_reading(word.current_text, input.marks));
  if (std::any_of(shown.begin(), shown.end(), [](char16_t c) { return base::is_upper(c); }))
    return;
  const language_pair pair = input.languages();
  const auto other_weight =
      weight_in_a_run(trim_spaces(word_of_reading(word.other_text, input.marks)), pair, input.classifier);
  const auto shown_weight = weight_in_a_run(shown, pair, input.classifier);
  if (!other_weight || *other_weight < own_switch_weight || (shown_weight && *shown_weight >= *other_weight))
    return;
  fix.retype_in_other(word);
  fix.phrase.close();
}
