#include "engine/correction/evidence.h"
#include "engine/correction/rules.h"
#include "engine/correction/word_shape.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// From this length a reading that looks like a password is typed as such even outside a password field.
constexpr std::size_t password_length = 16;

}  // namespace

// A reading that looks like a password is typed as such, unless it would replace words the screen shows in
// their own language ("Пробел": against @Ghj,tk@^). Otherwise the classifier's verdict on the word without
// its marks decides: an ambiguous one, or an undecided first part of a compound, leaves it to the words
// after; one given by a learned word is final.
void apply_verdict_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  const std::u16string& first_text = word.first_text();
  const std::u16string& second_text = word.second_text();
  const std::string current_language = word.current->language();
  const auto password_rule = [&](const std::u16string& reading, const std::string& language) {
    return (input.field_hint || reading.size() >= password_length) && looks_like_password(reading) &&
           !input.tab_key && (language == current_language || !reads_as_words(word, input.classifier));
  };

  if (password_rule(first_text, word.lang1)) {
    if (current_language != word.lang1) {
      fix.phrase.text.clear();
      fix.set(word.second, second_text, word.first, first_text);
      fix.retypes = true;
      fix.word_done = true;
    }
    return;
  }
  if (password_rule(second_text, word.lang2)) {
    if (current_language != word.lang2) {
      fix.phrase.text.clear();
      fix.set(word.first, first_text, word.second, second_text);
      fix.retypes = true;
      fix.word_done = true;
    }
    return;
  }

  classify_request request;
  request.a = rendered_word{word.lang1, word_of_reading(first_text, input.marks)};
  request.b = rendered_word{word.lang2, word_of_reading(second_text, input.marks)};
  const layout_verdict verdict = input.classifier.classify_word(request, input.complete());
  fix.tied = verdict.kind == verdict_kind::tie;
  if (verdict.kind == verdict_kind::ambiguous ||
      (input.compound_part && verdict.kind != verdict_kind::decided)) {
    fix.phrase.keep_open();
  } else if (verdict.kind == verdict_kind::decided) {
    fix.decided = true;
    fix.retypes = verdict.language != current_language;
    fix.decided_as_typed = !fix.retypes;
    if (verdict.language == word.lang1)
      fix.set(word.second, second_text, word.first, first_text);
    else if (verdict.language == word.lang2)
      fix.set(word.first, first_text, word.second, second_text);
    // A word the user taught by undoing a correction is typed as they taught it, whatever the later rules
    // find.
    if (verdict.learned) {
      fix.phrase.close();
      fix.vetoed = true;
    }
  }
}
