#include "engine/correction/evidence.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/correction/word_core.h"
#include "engine/correction/word_shape.h"
#include "engine/typing_engine.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// A phrase summary of exactly this score counts as neutral.
constexpr std::int32_t neutral_phrase_score = -1000;
// A whole word's evidence is 100 for a word of the dictionaries that no running text holds, and 8 times the
// natural log of one more than its count in running text on top: at least this for a word seen there once.
constexpr std::int32_t written_word_evidence = 106;
// A phrase whose reading on the screen has evidence of its own is switched only for a reading with at least
// this much more: about two word starts or ends, not a single letter's.
constexpr std::int64_t phrase_switch_margin = 20;
// A reading with no evidence of its own gives way inside a settled sentence to one with at least this much.
constexpr std::int64_t unreadable_margin = 60;
// The letters of a word's start that tell which language's words it begins, and the evidence by which the
// other reading of a word whose start is no word's of the sentence's language must win.
constexpr std::size_t start_letters = 3;
constexpr std::int64_t foreign_start_margin = 40;
constexpr std::int64_t foreign_start_evidence = 70;

}  // namespace

match_summary run_summary(const LayoutClassifier& classifier,
                          const std::u16string& text,
                          const std::u16string& other,
                          const language_pair& pair) {
  match_summary summary = LayoutClassifier::summarize(classifier.match_against(text, other, pair, true));
  if (summary.kind == summary_kind::scored && summary.score == neutral_phrase_score)
    summary = {summary_kind::neutral, 0};
  return summary;
}

bool other_reading_wins(const match_summary& shown, const match_summary& other) {
  // The two sides are named apart, as both layouts of a pair may have one language.
  const std::string shown_side = "shown";
  const std::string other_side = "other";
  const layout_verdict verdict = LayoutClassifier::combine(shown_side, shown, other_side, other);
  return verdict.kind == verdict_kind::decided && verdict.language == other_side &&
         !(shown.kind == summary_kind::scored && shown.score > 0 &&
           static_cast<std::int64_t>(other.score) - shown.score < phrase_switch_margin);
}

layout_verdict judge_readings(const word_readings& word,
                              const std::u16string& shown,
                              const std::u16string& other,
                              const LayoutClassifier& classifier,
                              bool complete) {
  const bool first_shown = word.first == word.current;
  classify_request request;
  request.a = rendered_word{word.lang1, first_shown ? shown : other};
  request.b = rendered_word{word.lang2, first_shown ? other : shown};
  return classifier.classify_word(request, complete);
}

bool reads_as_words(const word_readings& word, const LayoutClassifier& classifier) {
  const std::u16string& text = word.current_text;
  const std::u16string& first = word.first_text();
  const std::u16string& second = word.second_text();
  if (first.size() != text.size() || second.size() != text.size() ||
      std::any_of(text.begin(), text.end(), [](char16_t c) { return base::is_digit(c); }))
    return false;
  const std::string language = word.current->language();
  bool judged = false;
  for (std::size_t start = 0; start < text.size();) {
    if (!base::is_letter(text[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < text.size() && base::is_letter(text[end]))
      ++end;
    if (end - start >= 2) {
      classify_request request;
      request.a = rendered_word{word.lang1, first.substr(start, end - start)};
      request.b = rendered_word{word.lang2, second.substr(start, end - start)};
      const layout_verdict verdict = classifier.classify(request, true);
      if (verdict.kind != verdict_kind::decided || verdict.language != language)
        return false;
      judged = true;
    }
    start = end;
  }
  return judged;
}

bool signs_of_a_word(const word_readings& word, const LayoutClassifier& classifier) {
  const std::u16string& other = word.other_text;
  const auto letters =
      std::count_if(other.begin(), other.end(), [](char16_t c) { return base::is_letter(c); });
  return !has_letter(word.current_text) && letters >= 2 &&
         classifier.has_decisive_match(other, language_pair{word.lang1, word.lang2});
}

bool stays_an_initial(const word_readings& word, const LayoutClassifier& classifier) {
  return is_initial(word.current_text) &&
         !classifier.has_whole_word(word.other_text, language_pair{word.lang1, word.lang2}, false);
}

bool nothing_its_language_writes(const word_readings& word,
                                 const language_pair& pair,
                                 const LayoutClassifier& classifier) {
  if (!into_latin_script(word.current_text, word.other_text))
    return false;
  const match_summary shown = run_summary(classifier, word.current_text, word.other_text, pair);
  const match_summary other = run_summary(classifier, word.other_text, word.current_text, pair);
  return shown.kind == summary_kind::scored && shown.score <= 0 && other.kind == summary_kind::scored &&
         other.score - shown.score >= unreadable_margin;
}

bool starts_as_no_word_there(const word_readings& word,
                             const std::string& other_language,
                             const language_pair& pair,
                             const LayoutClassifier& classifier) {
  if (!into_latin_script(word.current_text, word.other_text))
    return false;
  // Judged as typed, and without the signs around it that are letters on the screen.
  const reading_pair core = without_sign_letters(word.current_text, word.other_text);
  const auto other_wins = [&](const std::u16string& shown_text, const std::u16string& other_text) {
    const std::size_t opening = marks_of(shown_text).opening;
    const auto start_of = [&](const std::u16string& reading) {
      return reading.substr(std::min(opening, reading.size()), start_letters);
    };
    const std::u16string shown_start = start_of(shown_text);
    const std::u16string other_start = start_of(other_text);
    const std::u16string& first = word.first == word.current ? shown_start : other_start;
    if (first.size() < start_letters || !std::all_of(first.begin(), first.end(), base::is_letter))
      return false;
    const layout_verdict verdict = judge_readings(word, shown_start, other_start, classifier, false);
    if (verdict.kind != verdict_kind::decided || verdict.language != other_language)
      return false;
    const match_summary shown = run_summary(classifier, shown_text, other_text, pair);
    const match_summary other = run_summary(classifier, other_text, shown_text, pair);
    return shown.kind == summary_kind::scored && other.kind == summary_kind::scored &&
           other.score >= foreign_start_evidence && other.score - shown.score >= foreign_start_margin;
  };
  return other_wins(word.current_text, word.other_text) ||
         (core.shown != word.current_text && other_wins(core.shown, core.other));
}

std::optional<std::int32_t> whole_word_score(const std::u16string& word,
                                             const language_pair& pair,
                                             const LayoutClassifier& classifier) {
  std::optional<std::int32_t> best;
  for (const dictionary_match& m : classifier.match(word, pair, true))
    if (m.whole && (!best || m.score > *best))
      best = m.score;
  return best;
}

bool written_in_running_text(const std::u16string& word,
                             const language_pair& pair,
                             const LayoutClassifier& classifier) {
  for (const dictionary_match& m : classifier.match(word, pair, true))
    if (m.decisive || (m.whole && m.score >= written_word_evidence))
      return true;
  return false;
}

std::optional<std::int32_t> weight_in_a_run(const std::u16string& word,
                                            const language_pair& pair,
                                            const LayoutClassifier& classifier) {
  // The weight is that of the gap before the word and its end: the word before it is a stand-in.
  const std::u16string after_gap = u" " + word;
  std::optional<std::int32_t> weight;
  for (const dictionary_match& m : classifier.match(u"." + after_gap, pair, true))
    if (m.text == after_gap && (!weight || m.score > *weight))
      weight = m.score;
  return weight;
}

bool all_whole_words(const std::u16string& run,
                     const language_pair& pair,
                     const LayoutClassifier& classifier) {
  bool any = false;
  for (std::size_t start = 0; start < run.size();) {
    std::size_t end = start;
    while (end < run.size() && !base::is_space(run[end]))
      ++end;
    const std::u16string token = run.substr(start, end - start);
    if (!token.empty()) {
      const std::u16string word = word_of_reading(token, marks_of(token));
      if (!has_letter(word) || !classifier.has_whole_word(word, pair, false))
        return false;
      any = true;
    }
    start = end + 1;
  }
  return any;
}

bool known_parts(const std::u16string& word, const language_pair& pair, const LayoutClassifier& classifier) {
  if (word.empty())
    return false;
  for (std::size_t start = 0; start <= word.size();) {
    const std::size_t end = std::min(word.find(u'-', start), word.size());
    if (end == start || !classifier.has_whole_word(word.substr(start, end - start), pair, false))
      return false;
    start = end + 1;
  }
  return true;
}
