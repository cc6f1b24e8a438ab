#include "engine/correction/switch_by_hand.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "base/chars.h"
#include "engine/correction/evidence.h"
#include "engine/correction/word_readings.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"
#include "engine/word_buffer.h"
#include "kvt/layout/layout_classifier.h"

namespace {

// The letters of a word's start that tell which language's words it begins: three begin words of both
// languages too often ("Uhe" and "Гру").
constexpr std::size_t start_letters = 4;
// A reading with this much more evidence than the one on the screen leaves the screen's nothing of its
// language ("Lensmen" against "Дутыьут").
constexpr std::int64_t unreadable_margin = 60;

// The two readings without the keys at their ends that are no letters in the other reading, the marks
// around its word ("Lf?" for "Да,", "ЭЕрукуэы" for "\"There's"); keys that are letters there stay, whatever
// the screen shows ("Nfl;" for "Тадж").
std::pair<std::u16string, std::u16string> words_of(const std::u16string& shown_text,
                                                   const std::u16string& other_text) {
  std::u16string shown = trim_spaces(shown_text);
  std::u16string other = trim_spaces(other_text);
  if (shown.size() != other.size())
    return {shown, other};
  while (!other.empty() && !base::is_letter(other.front())) {
    shown.erase(0, 1);
    other.erase(0, 1);
  }
  while (!other.empty() && !base::is_letter(other.back())) {
    shown.pop_back();
    other.pop_back();
  }
  return {shown, other};
}

// The reading on the screen is a word the model knows whole, and knows better than the other reading as a
// word of the other language, by the two whole-word scores.
bool known_better(const std::optional<std::int32_t>& shown_whole,
                  const std::optional<std::int32_t>& other_whole) {
  return shown_whole && (!other_whole || *shown_whole > *other_whole);
}

// The other reading's evidence, read against the one on the screen, clearly outweighs that one's.
bool other_clearly_more(const std::u16string& shown,
                        const std::u16string& other,
                        const language_pair& pair,
                        const LayoutClassifier& classifier) {
  const match_summary shown_summary =
      LayoutClassifier::summarize(classifier.match_against(shown, other, pair, true));
  const match_summary other_summary =
      LayoutClassifier::summarize(classifier.match_against(other, shown, pair, true));
  return shown_summary.kind == summary_kind::scored && other_summary.kind == summary_kind::scored &&
         static_cast<std::int64_t>(other_summary.score) - shown_summary.score >= unreadable_margin;
}

// The matches hold the start of a word the model knows that is the whole text.
bool is_known_start(const std::u16string& text, const std::set<dictionary_match>& matches) {
  return std::any_of(matches.begin(), matches.end(),
                     [&](const dictionary_match& m) { return m.text == text && m.score > 0; });
}

// A capital after a small letter: no way of writing a word ("РбфЕшЯб").
bool has_inner_capital(const std::u16string& text) {
  for (std::size_t i = 1; i < text.size(); ++i)
    if (base::is_upper(text[i]) && base::is_lower(text[i - 1]))
      return true;
  return false;
}

// The other reading begins as the other language's words do, and the one on the screen as none of its own:
// the first four letters are a known start there and not here ("Груз" against "Uhep"), or the first three
// are there while the screen's four hold a run of letters that no word has ("Кур" against "Rehh").
bool starts_as_the_others_words(const std::u16string& shown,
                                const std::u16string& other,
                                const language_pair& pair,
                                const LayoutClassifier& classifier) {
  const std::u16string shown_start = shown.substr(0, start_letters);
  const std::u16string other_start = other.substr(0, start_letters);
  if (shown_start.size() < start_letters || other_start.size() < start_letters ||
      !std::all_of(other_start.begin(), other_start.end(), base::is_letter) || has_inner_capital(other))
    return false;
  const std::set<dictionary_match> shown_matches = classifier.match(shown_start, pair, false);
  if (is_known_start(shown_start, shown_matches))
    return false;
  if (is_known_start(other_start, classifier.match(other_start, pair, false)))
    return true;
  const std::u16string other_three = other.substr(0, start_letters - 1);
  return is_known_start(other_three, classifier.match(other_three, pair, false)) &&
         std::any_of(shown_matches.begin(), shown_matches.end(),
                     [](const dictionary_match& m) { return m.score < 0; });
}

// The reading on the screen holds a sign where the other has a letter, before its first letter or between
// two ("{vvv" for "Хммм", "uj,kbyjd" for "гоблинов"): no word of its language is written so. An apostrophe
// or a hyphen between letters is part of a word ("it's").
bool signs_for_letters(const std::u16string& shown, const std::u16string& other) {
  if (shown.size() != other.size())
    return false;
  bool after_letter = false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (base::is_letter(shown[i])) {
      after_letter = true;
      continue;
    }
    const bool inside = after_letter && i + 1 < shown.size() && base::is_letter(shown[i + 1]);
    const bool joins = inside && (shown[i] == u'\'' || shown[i] == u'-');
    const bool letters_after =
        std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(i) + 1, shown.end(), base::is_letter);
    if (base::is_letter(other[i]) && !joins && letters_after)
      return true;
  }
  return false;
}

// Letters, written as a word is: no capital after a small letter.
bool written_as_a_word(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), base::is_letter) && !has_inner_capital(text);
}

// Two letters or more, none of them small: an acronym, which any language may hold.
bool in_capitals(const std::u16string& word) {
  return std::count_if(word.begin(), word.end(), base::is_letter) >= 2 &&
         std::none_of(word.begin(), word.end(), base::is_lower);
}

}  // namespace

bool typed_past_the_switch(const word_readings& word,
                           bool at_sentence_start,
                           bool complete,
                           const LayoutClassifier& classifier) {
  const language_pair pair{word.lang1, word.lang2};
  const auto [shown, other] = words_of(word.current_text, word.other_text);
  const auto letters = std::max(std::count_if(shown.begin(), shown.end(), base::is_letter),
                                std::count_if(other.begin(), other.end(), base::is_letter));
  if (other.empty() || in_capitals(shown) || (!complete && static_cast<std::size_t>(letters) < start_letters))
    return false;
  const std::optional<std::int32_t> shown_whole = whole_word_score(shown, pair, classifier);
  const std::optional<std::int32_t> other_whole = whole_word_score(other, pair, classifier);
  if (at_sentence_start && complete && ends_sentence_or_line(word.current_text) &&
      ends_sentence_or_line(word.other_text))
    return !known_better(shown_whole, other_whole);
  if (at_sentence_start)
    return complete && !shown_whole && !other_whole && other_clearly_more(shown, other, pair, classifier);
  // Inside one, a word the screen's language has stays vouched for unless it uses it far less than the other
  // language uses its twin ("Jn" against "От"); a word of score 0 is one in use in both ("C" and "С").
  if (shown_whole)
    return other_whole && *shown_whole != 0 && *shown_whole < *other_whole;
  // A word the model does not know whole, whose first letters begin words of its language, may be one of
  // them the model lacks, or a name ("Судді" against "Cells").
  const std::u16string start = shown.substr(0, start_letters);
  if (other_whole)
    return !is_known_start(start, classifier.match(start, pair, false));
  return other_clearly_more(shown, other, pair, classifier) ||
         starts_as_the_others_words(shown, other, pair, classifier) ||
         (signs_for_letters(shown, other) && written_as_a_word(other));
}

bool known_where_typed(const std::u16string& shown_text,
                       const std::u16string& other_text,
                       const language_pair& pair,
                       const LayoutClassifier& classifier) {
  const auto [shown, other] = words_of(shown_text, other_text);
  return in_capitals(shown) ||
         known_better(whole_word_score(shown, pair, classifier), whole_word_score(other, pair, classifier));
}
