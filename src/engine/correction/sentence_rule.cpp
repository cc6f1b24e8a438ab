#include "engine/correction/rules.h"

// Where the layouts type the word's letters alike and the sentence so far is clearly in one language, the
// word takes that language's reading: the two readings of such a word ("столицы" and "столиці") are often
// both words, and their evidence alone follows the more frequent one whatever the sentence is written in.
// The sentence's earlier words that read otherwise in that layout, typed before its language was known, are
// retyped with the word.
void apply_sentence_rule(const correction_input& input, pending_fix& fix) {
  const word_readings& word = input.word;
  if (fix.word_done || !read_alike(word.current_text, word.other_text))
    return;
  const sentence_language& sentence = input.sentence.words_language();
  const std::string language = sentence.language(input.languages());
  if (language.empty())
    return;
  const bool stays = language == word.current->language();
  const auto& target = stays ? word.current : word.other;
  fix.set(word.current, word.current_text, target, stays ? word.current_text : word.other_text);
  fix.sentence_start = sentence.retyped_in(target);
  fix.retypes = !stays || fix.sentence_start.has_value();
  fix.phrase.close();
}
