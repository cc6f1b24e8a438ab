#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"

// A word switched to the other layout takes the short words before it along when they too read better there:
// the first words of a sentence typed wholly in the wrong layout are often words of both readings. Words held
// on a switch by hand at the sentence's start go along whatever they read as: the word's switch tells that
// the user misjudged which layout the switch brought.
void apply_lead_rule(const correction_input& input, pending_fix& fix) {
  const std::u16string& lead = input.sentence.lead();
  if (!fix.retypes || fix.keeps_phrase || lead.empty() || fix.from != input.word.current ||
      fix.to == fix.from || input.sentence.lead_layout() != fix.from)
    return;
  const language_pair pair = input.languages();
  const std::u16string translated = fix.to->translate_text_from(lead, fix.from);
  fix.with_lead = fix.with_lead || input.sentence.lead_held_on_switch() ||
                  other_reading_wins(run_summary(input.classifier, lead, translated, pair),
                                     run_summary(input.classifier, translated, lead, pair));
}
