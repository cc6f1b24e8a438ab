#include "base/chars.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "engine/pair_choice.h"

namespace {

// Two capitals and a plural "s" ("VMs", "PRs", "IPs"), without the signs around: an acronym's plural, not a
// word typed with Shift held a letter too long.
bool plural_acronym(const std::u16string& text) {
  const std::u16string core = trim_spaces(word_of_reading(text, marks_of(text)));
  return core.size() == 3 && base::is_upper(core[0]) && base::is_upper(core[1]) && core[2] == u's';
}

}  // namespace

// Two leading capitals ("HEllo") become one, of a word ended at a delimiter; an acronym's plural stays. When
// the word stays in its layout the fix becomes a retype in place; when a switch is pending, the switched text
// is typed with the capitals fixed and the switch is kept.
void apply_capitalisation_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (!input.delimiter_end || fix.to_text.empty() || fix.phrase.pending ||
      looks_like_password(word.first_text()) || looks_like_password(word.second_text()))
    return;
  const bool in_place = fix.to == word.current;
  if (!in_place && !fix.retypes)
    return;
  if (plural_acronym(fix.to_text))
    return;
  const std::u16string fixed = fix_initial_capitals(fix.to_text, input.languages(), input.classifier);
  if (fixed == fix.to_text)
    return;
  if (in_place) {
    fix.retypes = true;
    fix.set(word.current, word.current_text, word.current, fixed);
  } else {
    fix.to_text = fixed;
  }
}
