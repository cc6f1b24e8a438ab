#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/switch_by_hand.h"
#include "engine/pair_choice.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// Up to this many units, a word of such a sentence goes to the other layout only as a word so frequent there
// that it decides alone: short words of either reading are often abbreviations or names ("ЗД" against "PL").
constexpr std::size_t longest_short_settled_switch = 3;

}  // namespace

// Inside a sentence whose words so far were left as typed, and for the first word after the user switched the
// layout by hand, a word goes to the other layout only as a word the model knows whole there, judged when it
// ends; as one so frequent there that it decides alone when it is short or when the reading on the screen is
// a word too. Names, abbreviations and rare words of the sentence's language otherwise lose to the word
// starts and ends of the other ("Велдин" against "Dtklby", "ЗД" against "PL", "лузе" against "kept"). Layouts
// that type letters alike are left to the sentence rule.
void apply_settled_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  const bool settled = input.sentence.settled_in(word.current);
  const bool switched_by_hand =
      input.sentence.switched_by_hand_to(word.current) &&
      !typed_past_the_switch(word, input.sentence.break_at_sentence_start(),
                             input.complete() || is_compound_part(word.current_text), input.classifier);
  if (!(settled || switched_by_hand) || !fix.retypes || fix.to == word.current ||
      read_alike(word.current_text, word.other_text))
    return;
  if (input.complete()) {
    const language_pair pair = input.languages();
    const LayoutClassifier& classifier = input.classifier;
    const word_marks marks = marks_of(word.current_text);
    const auto whole = [&](const std::u16string& reading, bool decisive) {
      return classifier.has_whole_word(trim_spaces(word_of_reading(reading, marks)), pair, decisive);
    };
    const bool short_word =
        trim_spaces(word_of_reading(fix.to_text, marks)).size() <= longest_short_settled_switch;
    if (whole(fix.to_text, short_word || whole(word.current_text, false)) ||
        nothing_its_language_writes(word, pair, classifier) ||
        starts_as_no_word_there(word, fix.to->language(), pair, classifier))
      return;
  }
  fix.keep_as_typed(word);
}
