#include <algorithm>
#include <utility>

#include "base/chars.h"
#include "engine/pair_choice.h"
#include "engine/synthesized_input.h"
#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "kvt/layout/layout_classifier.h"
#include "kvt/layout/password.h"
#include "os/keys.h"

// The correction a decision has settled on so far: whether to make it, and from which layout's reading of the
// word to which one.
struct typing_engine::pending_fix {
  bool fix = false;
  libkeyboard::input_source_ptr from;
  std::u16string from_text;
  libkeyboard::input_source_ptr to;
  std::u16string to_text;
  bool with_lead = false;
  // The phrase before the word stays as typed, and so do the words before it.
  bool keeps_phrase = false;
  // The word's own verdict chose the layout it was typed in (a learned word among them).
  bool decided_as_typed = false;
  // The words of the sentence before, retyped in the word's new layout (they replace the phrase and lead).
  std::optional<sentence_language::retyping> sentence_start;

  void set(const libkeyboard::input_source_ptr& from_layout,
           const std::u16string& from_reading,
           const libkeyboard::input_source_ptr& to_layout,
           const std::u16string& to_reading) {
    from = from_layout;
    from_text = from_reading;
    to = to_layout;
    to_text = to_reading;
  }
};

namespace {

// A phrase summary of exactly this score counts as neutral.
constexpr std::int32_t neutral_phrase_score = -1000;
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
// From this many words left as typed, a sentence is taken to be in their layout's language.
constexpr std::int32_t settled_sentence = 2;
// Up to this many units, a word of such a sentence goes to the other layout only as a word so frequent there
// that it decides alone: short words of either reading are often abbreviations or names ("ЗД" against "PL").
constexpr std::size_t longest_short_settled_switch = 3;
constexpr std::size_t longest_judged_word = 30;
constexpr std::size_t shortest_judged_word = 3;
// A word of another script inside the sentence is taken for one from this many letters, or from the shortest
// judged word in capitals (an acronym): shorter ones are as often names of the sentence's own language.
constexpr std::size_t shortest_foreign_word = 4;
// The first part of a hyphenated word in capitals is an acronym from two letters ("IP-адрес").
constexpr std::size_t shortest_compound_acronym = 2;
// From this length a reading that looks like a password is typed as such even outside a password field.
constexpr std::size_t password_length = 16;

bool is_field_key(std::uint32_t vk) {
  return vk == os::vk_return || vk == os::vk_tab;
}

bool ends_with_punctuation(const std::u16string& text) {
  return !text.empty() && is_end_punctuation(text.back());
}

// An apostrophe after a letter may be inside the word ("don't", "п'ять", "O'Brien"): the word is judged
// again at the next key, when it is known whether the word goes on.
bool ends_with_letter_apostrophe(const std::u16string& text) {
  return text.size() >= 2 && (text.back() == u'\'' || text.back() == u'\u2019') &&
         base::is_letter(text[text.size() - 2]);
}

// A word right after digits and a hyphen is their ending ("2017-ым", "1990-х", "5-й").
bool is_number_ending(const typing_context& typed) {
  if (!typed.end_recorded || typed.finished_words.empty())
    return false;
  const std::u16string& before = typed.finished_words.back();
  return before.size() >= 2 && before.back() == u'-' && base::is_digit(before[before.size() - 2]);
}

bool looks_like_password(const std::u16string& text) {
  return ::looks_like_password(text.data(), text.size());
}

bool is_prefix(const std::u16string& prefix, const std::u16string& text) {
  return text.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= text.size();
}

// Single letters joined by full stops ("i.e", "N.Y", "т.е"): an abbreviation, whose other reading only
// looks like a word because the full stop is a letter there.
bool is_abbreviation(const std::u16string& word) {
  if (word.size() < 3)
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const bool letter_place = i % 2 == 0;
    if (letter_place ? !base::is_letter(word[i]) : word[i] != u'.')
      return false;
  }
  return word.size() % 2 == 1;
}

// A single letter and a full stop: an initial ("Ц.", "J."), or the first letter of an abbreviation.
bool is_initial(const std::u16string& text) {
  const std::u16string word = trim_spaces(text);
  return word.size() == 2 && base::is_letter(word[0]) && word[1] == u'.';
}

// A number with its ending ("8th", "1940s", "80's"), or an abbreviation.
bool is_number_or_abbreviation(const std::u16string& text, const word_marks& marks) {
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return c == u'.' || base::is_digit(c); }))
    return false;
  const std::u16string word = word_of_reading(text, marks);
  return (!word.empty() && base::is_digit(word.front())) || is_abbreviation(word);
}

// An initial as typed, unless the other layout reads its keys as a word the model knows ("W." is "Цю").
bool stays_an_initial(const word_readings& word, const LayoutClassifier& classifier) {
  return is_initial(word.current_text) &&
         !classifier.has_whole_word(word.other_text, language_pair{word.lang1, word.lang2}, false);
}

// The reading on the screen is words of its own layout's language: it holds no digit, and every run of two
// or more letters in it, judged with the same keys of the other reading, is decided for that language. A
// password typed in the wrong layout ("Привет2024!" for Ghbdtn2024!) has digits where words have none.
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

// The reading on the screen holds no letter, and the other layout's reading is a word of two letters or
// more so frequent that it decides alone.
bool signs_of_a_word(const word_readings& word, const LayoutClassifier& classifier) {
  const std::u16string& other = word.other_text;
  const auto letters =
      std::count_if(other.begin(), other.end(), [](char16_t c) { return base::is_letter(c); });
  return !has_letter(word.current_text) && letters >= 2 &&
         classifier.has_decisive_match(other, language_pair{word.lang1, word.lang2});
}

// The keys of the signs that end the word on the screen are letters in the other reading ("HSV," against
// "РЫМб", "Xfce." against "Часую").
bool end_signs_are_letters_there(const word_readings& word, const word_marks& marks) {
  const std::u16string& text = word.current_text;
  const std::u16string& other = word.other_text;
  if (marks.closing == 0 || other.size() != text.size())
    return false;
  std::size_t end = text.size();
  while (end > 0 && base::is_space(text[end - 1]))
    --end;
  for (std::size_t i = end - std::min(marks.closing, end); i < end; ++i)
    if (base::is_letter(other[i]))
      return true;
  return false;
}

// The last keystroke of the word is a dead key in the layout: its character is not on the screen yet.
bool ends_with_dead_key(const libkeyboard::keystrokes& word, const libkeyboard::input_source& layout) {
  if (word.empty())
    return false;
  const auto vk = layout.vk_for_scan(word.back());
  return vk && layout.is_dead_key(*vk);
}

// A key-down of Enter or Tab has not reached the application: its character is dropped from both readings.
void drop_field_key(const event_core::key_event& event, std::u16string& from_text, std::u16string& to_text) {
  if (event.is_down() && !from_text.empty() && !to_text.empty()) {
    from_text.pop_back();
    to_text.pop_back();
  }
}

// The phrase rule's summary of a run of words, read against the other layout's reading of the same keys: one
// of exactly the neutral score counts as neutral.
match_summary run_summary(const LayoutClassifier& classifier,
                          const std::u16string& text,
                          const std::u16string& other,
                          const language_pair& pair) {
  match_summary summary = LayoutClassifier::summarize(classifier.match_against(text, other, pair, true));
  if (summary.kind == summary_kind::scored && summary.score == neutral_phrase_score)
    summary = {summary_kind::neutral, 0};
  return summary;
}

// The other layout's reading of a run wins against the one on the screen: a reading on the screen with
// evidence of its own gives way only to one with clearly more.
bool other_reading_wins(const match_summary& shown, const match_summary& other) {
  // The two sides are named apart, as both layouts of a pair may have one language.
  const std::string shown_side = "shown";
  const std::string other_side = "other";
  const layout_verdict verdict = LayoutClassifier::combine(shown_side, shown, other_side, other);
  return verdict.kind == verdict_kind::decided && verdict.language == other_side &&
         !(shown.kind == summary_kind::scored && shown.score > 0 &&
           static_cast<std::int64_t>(other.score) - shown.score < phrase_switch_margin);
}

std::size_t words_in(const std::u16string& run) {
  std::size_t words = 0;
  for (std::size_t i = 0; i < run.size(); ++i)
    words += !base::is_space(run[i]) && (i == 0 || base::is_space(run[i - 1])) ? 1 : 0;
  return words;
}

// One of the text's units is a letter of the basic Latin alphabet.
bool has_latin_letter(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80 && base::is_letter(c); });
}

// The text has letters of another script only, and its other reading Latin letters: English words typed in
// a Cyrillic layout read there as letters of that script, seldom as its words.
bool into_latin_script(const std::u16string& text, const std::u16string& other) {
  return has_letter(text) && !has_latin_letter(text) && has_latin_letter(other);
}

// The other reading opens with a quotation mark where the screen shows a letter ("Є" for '"').
bool opens_with_quote_shown_as_letter(const std::u16string& shown, const std::u16string& other) {
  return !shown.empty() && !other.empty() && (other[0] == u'"' || other[0] == u'\'') &&
         base::is_letter(shown[0]);
}

// The classifier's verdict on a word by the given forms of its readings on the screen and in the other
// layout.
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

// The word's two readings without the signs around it that are letters on the screen: a quotation mark before
// it and a sign at its end ("ЄШтлісфзуЄ" for "\"Inkscape\"", "Ірщецуддю" for "Shotwell."). Those letters are
// not the word's, and would count for the language.
std::pair<std::u16string, std::u16string> without_sign_letters(const word_readings& word) {
  std::u16string shown = word.current_text;
  std::u16string other = word.other_text;
  if (shown.size() != other.size())
    return {shown, other};
  std::size_t end = shown.size();
  while (end > 0 && base::is_space(shown[end - 1]))
    --end;
  if (end > 1 && is_end_punctuation(other[end - 1]) && base::is_letter(shown[end - 1])) {
    shown.erase(end - 1, 1);
    other.erase(end - 1, 1);
  }
  if (shown.size() > 1 && opens_with_quote_shown_as_letter(shown, other)) {
    shown.erase(0, 1);
    other.erase(0, 1);
  }
  return {shown, other};
}

// The reading on the screen, of a script other than Latin, has no evidence of its language at all, while the
// Latin reading of its keys has plenty: a name or term typed in the wrong layout ("Штлысфзу" for "Inkscape"),
// which no word of the sentence's language reads like, however rare.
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

// The length of the closing quotation mark, and the end sign after it, of a reading that opens with a
// quotation mark where the screen shows a letter; 0 when the reading is not so enclosed.
std::size_t closing_quote_length(const std::u16string& shown, const std::u16string& other) {
  if (other.size() <= 2 || !opens_with_quote_shown_as_letter(shown, other))
    return 0;
  if (other.back() == other[0])
    return 1;
  return other[other.size() - 2] == other[0] && is_end_punctuation(other.back()) ? 2 : 0;
}

// The length of the number that ends a reading of letters followed by digits; 0 for any other reading.
std::size_t trailing_number_length(const std::u16string& text) {
  std::size_t start = text.size();
  while (start > 0 && base::is_digit(text[start - 1]))
    --start;
  const bool letters_before =
      start > 0 && std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start),
                               [](char16_t c) { return base::is_letter(c); });
  return letters_before ? text.size() - start : 0;
}

// The first letter of the text, after the marks before it, is a capital.
bool begins_with_capital(const std::u16string& text) {
  const auto letter = std::find_if(text.begin(), text.end(), [](char16_t c) { return base::is_letter(c); });
  return letter != text.end() && base::is_upper(*letter);
}

// One word: a single letter, or one of small letters only.
bool is_small_or_single_letter_word(const std::u16string& word) {
  if (word.empty() || std::any_of(word.begin(), word.end(), [](char16_t c) { return base::is_space(c); }))
    return false;
  return word.size() == 1 ||
         std::none_of(word.begin(), word.end(), [](char16_t c) { return base::is_upper(c); });
}

// The capitals of a Cyrillic acronym name letters, and the soft and hard signs and Ы, with which no word
// begins, are in none: such capitals are an acronym of the other script ("ВКЬ" for "DRM", "ЫЫВ" for "SSD").
bool holds_letter_no_acronym_has(const std::u16string& capitals) {
  return capitals.find_first_of(u"ЬЪЫ") != std::u16string::npos;
}

// The word's first letters begin no word of the language on the screen but one of the other reading's, and
// the other reading as a whole has clearly more evidence: a name of the other script ("Ірщецудд" for
// "Shotwell") rather than one of the sentence's own, whose start is that of the language's words.
bool starts_as_no_word_there(const word_readings& word,
                             const std::string& other_language,
                             const language_pair& pair,
                             const LayoutClassifier& classifier) {
  if (!into_latin_script(word.current_text, word.other_text))
    return false;
  // Judged as typed, and without the signs around it that are letters on the screen.
  const auto [shown_core, other_core] = without_sign_letters(word);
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
         (shown_core != word.current_text && other_wins(shown_core, other_core));
}

// Every word of the run has a letter and is one the model knows whole.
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

// Every part of the word between its hyphens is one the model knows whole ("Wi-Fi").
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

// The swallowed Enter or Tab goes to the application after the corrected text.
void send_field_key_again(std::uint32_t vk) {
  sysutil::win_input_builder builder;
  builder.key_down(static_cast<std::uint16_t>(vk));
  builder.key_up(static_cast<std::uint16_t>(vk));
  builder.send();
}

// The application saw the key go down; its swallowed release is sent, so that the key does not stay down.
void send_key_up(std::uint32_t vk) {
  sysutil::win_input_builder builder;
  builder.key_up(static_cast<std::uint16_t>(vk));
  builder.send();
}

}  // namespace

bool typing_engine::decide_correction(const event_core::key_event& event,
                                      const word_readings& word,
                                      LayoutClassifier& classifier,
                                      const action_sink& sink) {
  const auto typed = word.current->char_for_scan(event.scan_keystroke());
  const bool trigger = event.is_down() ? is_field_key(event.vk) : !is_field_key(event.vk);
  if (!typed || event.vk == os::vk_back || !trigger)
    return true;

  const std::u16string& text = word.current_text;
  const bool delimiter_end = ends_with_word_delimiter(text);
  const bool end_of_word = delimiter_end || ends_with_punctuation(text);
  const word_marks marks = marks_of(text);
  // A word is judged while typed from its third letter, not counting the quotation marks before it.
  const bool long_enough = text.size() - marks.opening >= shortest_judged_word;
  // A word ended by a hyphen is the first part of a compound ("тик-так", "ju-jitsu"): it is judged as the
  // start of a word, and one its reading leaves undecided goes with the next part, which then decides the
  // whole compound.
  const bool compound_part =
      text.size() >= 2 && text.back() == u'-' && !base::is_space(text[text.size() - 2]);

  const auto context_layout = unique_layout_for_text(context.context_text, {word.first, word.second});
  if (context_layout == word.current)
    return true;
  if (context_layout == word.other)
    return apply_context_rule(event, word, sink);

  if (manual_converted &&
      (is_prefix(last_fixed_text, word.other_text) || is_prefix(word.other_text, last_fixed_text)))
    return true;
  if ((!end_of_word && !long_enough) || text.size() > longest_judged_word || word_done ||
      !captured_keys.empty())
    return true;
  if (context.state == context_state::checking_selection || context.state == context_state::copying_context)
    return true;
  if (ends_with_letter_apostrophe(text))
    return true;
  // Digits and signs as the current layout types them ("3:", "480,000", "..."), abbreviations ("i.e."),
  // initials ("Ц."), numbers with their endings are left as typed, although the other layout reads some of
  // their keys as letters; signs that the other layout reads as a frequent word of two letters or more ("}["
  // for "Їх") are judged as that word.
  if ((!has_letter(text) && !signs_of_a_word(word, classifier)) || is_number_ending(word_buffer) ||
      is_number_or_abbreviation(text, marks) || stays_an_initial(word, classifier))
    return true;

  pending_fix fix;
  // A word decided by its own reading takes its phrase along; otherwise the phrase is judged with the whole
  // word, once the word has ended, so that the first letters of a word never retype the phrase.
  if (judge_word(event, word, marks, end_of_word && !compound_part, compound_part, classifier, fix))
    follow_decided_word(word, classifier, fix);
  else if (end_of_word && !compound_part)
    apply_phrase_rule(word, classifier, fix);
  apply_settled_rule(word, classifier, end_of_word && !compound_part, fix);
  apply_sentence_rule(word, fix);
  apply_end_sign_rule(word, marks, classifier, fix);
  if (end_of_word)
    apply_foreign_word_rule(word, marks, compound_part, classifier, fix);
  if (delimiter_end)
    apply_capitalisation_rule(word, classifier, fix);
  apply_lead_rule(word, classifier, fix);
  return emit_fix(event, fix, sink);
}

bool typing_engine::apply_context_rule(const event_core::key_event& event,
                                       const word_readings& word,
                                       const action_sink& sink) {
  std::u16string from_text = word.current_text;
  std::u16string to_text = word.other_text;
  drop_field_key(event, from_text, to_text);
  if (!from_text.empty() && ends_with_dead_key(word_buffer.word.keys(), *word.current))
    from_text.pop_back();
  fix_mistyped_layout_action action(from_text, to_text, word.current->hkl(), word.other->hkl());
  action.kind = 1;
  if (!send_fix(action, sink))
    return true;
  switched_to = word.other;
  if (!event.is_down())
    send_key_up(event.vk);
  else if (is_field_key(event.vk))
    send_field_key_again(event.vk);
  return false;
}

bool typing_engine::judge_word(const event_core::key_event& event,
                               const word_readings& word,
                               const word_marks& typed_marks,
                               bool end_of_word,
                               bool compound_part,
                               const LayoutClassifier& classifier,
                               pending_fix& fix) {
  const std::u16string& first_text = word.first_text();
  const std::u16string& second_text = word.second_text();
  const std::string current_language = word.current->language();
  // A reading that looks like a password is typed as such, unless it would replace words the screen shows
  // in their own language ("Пробел": against @Ghj,tk@^).
  const auto password_rule = [&](const std::u16string& reading, const std::string& language) {
    return (field_hint || reading.size() >= password_length) && looks_like_password(reading) &&
           event.vk != os::vk_tab && (language == current_language || !reads_as_words(word, classifier));
  };

  if (password_rule(first_text, word.lang1)) {
    if (current_language != word.lang1) {
      phrase.clear();
      fix.set(word.second, second_text, word.first, first_text);
      fix.fix = true;
      word_done = true;
    }
    return false;
  }
  if (password_rule(second_text, word.lang2)) {
    if (current_language != word.lang2) {
      phrase.clear();
      fix.set(word.first, first_text, word.second, second_text);
      fix.fix = true;
      word_done = true;
    }
    return false;
  }

  classify_request request;
  request.a = rendered_word{word.lang1, word_of_reading(first_text, typed_marks)};
  request.b = rendered_word{word.lang2, word_of_reading(second_text, typed_marks)};
  const layout_verdict verdict = classifier.classify_word(request, end_of_word);
  if (verdict.kind == verdict_kind::ambiguous || (compound_part && verdict.kind != verdict_kind::decided)) {
    phrase_pending = true;
    phrase_mode = true;
  } else if (verdict.kind == verdict_kind::decided) {
    fix.fix = verdict.language != current_language;
    fix.decided_as_typed = !fix.fix;
    if (verdict.language == word.lang1)
      fix.set(word.second, second_text, word.first, first_text);
    else if (verdict.language == word.lang2)
      fix.set(word.first, first_text, word.second, second_text);
  }
  return verdict.kind == verdict_kind::decided;
}

// A word whose own reading decided its layout settles the phrase of ambiguous words before it: the phrase
// goes with the word (retyped with it when the word is fixed) instead of the phrase summary overruling the
// word. The phrase summary reads one layout's text only and lets a single ambiguous letter outweigh a word
// the model knows. Inside a sentence whose words so far were left as typed, or typed in a layout the user
// went back to after a fix, a phrase of words the model knows as typed stays as typed, unless its other
// reading is words too that clearly win: a word of another script there is often a name or a term
// ("используется в Debian" typed in the Russian layout keeps its "в", and so does "Google и Facebook").
// Layouts that type letters alike are left to the sentence rule.
void typing_engine::follow_decided_word(const word_readings& word,
                                        const LayoutClassifier& classifier,
                                        pending_fix& fix) {
  if (phrase.empty())
    return;
  phrase_pending = false;
  phrase_mode = false;
  // The phrase's own words are counted among the words left as typed: the sentence needs as many before them.
  const auto phrase_words = static_cast<std::int32_t>(words_in(phrase));
  const bool settled = settled_words >= settled_sentence + phrase_words && settled_layout == word.current;
  const bool chosen_after_fix = sentence_fix_layout && sentence_fix_layout != word.current;
  if (!fix.fix || fix.from != word.current || fix.to == word.current)
    return;
  const std::u16string translated = fix.to->translate_text_from(phrase, fix.from);
  const language_pair pair{word.lang1, word.lang2};
  // Elsewhere, as at a sentence's start, a word of small letters or a single letter stays before a name,
  // term or acronym switched to the Latin script ("в Debian", "У GNOME"). The words before an English word
  // of small letters, and a sentence's first word of two letters or more, are as often English typed in the
  // wrong layout ("Ше шы" for "It is", "Ша Ш" for "If I").
  const bool before_latin_name = into_latin_script(phrase, translated) && begins_with_capital(fix.to_text) &&
                                 is_small_or_single_letter_word(trim_spaces(phrase));
  if (!(settled || chosen_after_fix || before_latin_name))
    return;
  if (read_alike(word.current_text, word.other_text) || read_alike(phrase, translated) ||
      !all_whole_words(phrase, pair, classifier))
    return;
  if (all_whole_words(translated, pair, classifier) &&
      other_reading_wins(run_summary(classifier, phrase, translated, pair),
                         run_summary(classifier, translated, phrase, pair)))
    return;
  phrase.clear();
  fix.keeps_phrase = true;
}

void typing_engine::apply_phrase_rule(const word_readings& word,
                                      const LayoutClassifier& classifier,
                                      pending_fix& fix) {
  if (phrase.empty())
    return;
  // The phrase is held as it was typed, in the current layout. It is read with the word in both layouts
  // and the two readings are weighed against each other, so the result does not depend on which layout of
  // the pair was installed first. A neutral reading leaves the phrase open; a reading on the screen with
  // evidence of its own gives way only to one with clearly more.
  const language_pair pair{word.lang1, word.lang2};
  const std::u16string shown_run = phrase + word.current_text;
  const std::u16string other_run = word.other->translate_text_from(phrase, word.current) + word.other_text;
  const match_summary shown = run_summary(classifier, shown_run, other_run, pair);
  const match_summary other = run_summary(classifier, other_run, shown_run, pair);
  if (LayoutClassifier::combine("shown", shown, "other", other).kind != verdict_kind::decided)
    return;
  const bool switch_layout = other_reading_wins(shown, other);
  fix.fix = switch_layout;
  if (switch_layout)
    fix.set(word.current, word.current_text, word.other, word.other_text);
  phrase_pending = false;
  phrase_mode = false;
}

// A word switched to the other layout takes the short words before it along when they too read better there:
// the first words of a sentence typed wholly in the wrong layout are often words of both readings.
void typing_engine::apply_lead_rule(const word_readings& word,
                                    const LayoutClassifier& classifier,
                                    pending_fix& fix) const {
  if (!fix.fix || fix.keeps_phrase || lead.empty() || fix.from != word.current || fix.to == fix.from ||
      lead_layout != fix.from)
    return;
  const language_pair pair{word.lang1, word.lang2};
  const std::u16string translated = fix.to->translate_text_from(lead, fix.from);
  fix.with_lead = fix.with_lead || other_reading_wins(run_summary(classifier, lead, translated, pair),
                                                      run_summary(classifier, translated, lead, pair));
}

// Where the layouts type the word's letters alike and the sentence so far is clearly in one language, the
// word takes that language's reading: the two readings of such a word ("столицы" and "столиці") are often
// both words, and their evidence alone follows the more frequent one whatever the sentence is written in.
// The sentence's earlier words that read otherwise in that layout, typed before its language was known, are
// retyped with the word.
void typing_engine::apply_sentence_rule(const word_readings& word, pending_fix& fix) {
  if (word_done || !read_alike(word.current_text, word.other_text))
    return;
  const language_pair languages{word.lang1, word.lang2};
  const std::string language = sentence.language(languages);
  if (language.empty())
    return;
  const bool stays = language == word.current->language();
  const auto& target = stays ? word.current : word.other;
  fix.set(word.current, word.current_text, target, stays ? word.current_text : word.other_text);
  fix.sentence_start = sentence.retyped_in(target);
  fix.fix = !stays || fix.sentence_start.has_value();
  phrase_pending = false;
  phrase_mode = false;
}

// Inside a sentence whose words so far were left as typed, a word goes to the other layout only as a word the
// model knows whole there, judged when it ends; as one so frequent there that it decides alone when it is
// short or when the reading on the screen is a word too. Names, abbreviations and rare words of the
// sentence's language otherwise lose to the word starts and ends of the other ("Велдин" against "Dtklby",
// "ЗД" against "PL", "лузе" against "kept"). Layouts that type letters alike are left to the sentence rule.
void typing_engine::apply_settled_rule(const word_readings& word,
                                       const LayoutClassifier& classifier,
                                       bool end_of_word,
                                       pending_fix& fix) const {
  const bool settled = settled_words >= settled_sentence && settled_layout == word.current;
  const bool switched_by_hand = layout_before_break && layout_before_break != word.current;
  if (!(settled || switched_by_hand) || !fix.fix || fix.to == word.current ||
      read_alike(word.current_text, word.other_text))
    return;
  if (end_of_word) {
    const language_pair pair{word.lang1, word.lang2};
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
  fix.fix = false;
  fix.set(word.current, word.current_text, word.current, word.current_text);
}

// A reading that turns the word's own end signs into letters wins only as a word the model knows whole: an
// English word typed in its layout is often followed by a comma or a full stop that the Cyrillic layout reads
// as a letter ("HSV," against "РЫМб").
void typing_engine::apply_end_sign_rule(const word_readings& word,
                                        const word_marks& typed_marks,
                                        const LayoutClassifier& classifier,
                                        pending_fix& fix) const {
  if (!fix.fix || fix.to == word.current || !end_signs_are_letters_there(word, typed_marks) ||
      classifier.has_whole_word(trim_spaces(fix.to_text), language_pair{word.lang1, word.lang2}, false))
    return;
  fix.fix = false;
  fix.sentence_start.reset();
  fix.set(word.current, word.current_text, word.current, word.current_text);
}

// A word left as typed in a script other than Latin that the model does not know whole, whose Latin reading
// is a word the model knows whole without the signs at its end: a name, term or acronym typed in the wrong
// layout inside the sentence ("Щксфю" for "Orca.", "ГЫИ" for "USB"), which the words around it and its own
// letters do not decide. A word whose own verdict kept it, a learned one among them, stays.
void typing_engine::apply_foreign_word_rule(const word_readings& word,
                                            const word_marks& typed_marks,
                                            bool compound_part,
                                            const LayoutClassifier& classifier,
                                            pending_fix& fix) {
  // The first part of a hyphenated word is judged alone ("ЗВА-" for "PDF-файла"), as long as no earlier
  // word waits for the phrase rule; the rest of one is judged with the first part left as typed before it
  // ("Цш-Аш" for "Wi-Fi").
  const bool after_first_part =
      !compound_part && phrase.empty() && lead_layout == word.current && is_compound_part(lead);
  const language_pair pair{word.lang1, word.lang2};
  const bool waits = compound_part ? !phrase.empty() && !all_whole_words(phrase, pair, classifier)
                                   : phrase_pending && !after_first_part;
  // Words waiting before the first part leave it less to go on: an acronym then needs three letters.
  const bool after_waiting_words = compound_part && !phrase.empty();
  if (fix.fix || waits || !into_latin_script(word.current_text, word.other_text))
    return;
  const std::u16string shown_text = after_first_part ? lead + word.current_text : word.current_text;
  const std::u16string other_text =
      after_first_part ? word.other->translate_text_from(lead, word.current) + word.other_text
                       : word.other_text;
  // A word whose own verdict kept it stays, unless that verdict took quotation marks for its letters.
  if (fix.decided_as_typed && !opens_with_quote_shown_as_letter(shown_text, other_text))
    return;
  const word_marks marks = after_first_part ? marks_of(shown_text) : typed_marks;
  std::u16string shown = trim_spaces(word_of_reading(shown_text, marks));
  std::u16string other = trim_spaces(other_text);
  // Marks before the word on the screen are marks in the other reading too ("(Wi-Fi)").
  if (marks.opening > 0 && other.size() > marks.opening &&
      std::none_of(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(marks.opening),
                   [](char16_t c) { return base::is_letter(c); }))
    other.erase(0, marks.opening);
  for (std::u16string* part : {&shown, &other})
    if (compound_part && !part->empty() && part->back() == u'-')
      part->pop_back();
  // A word in quotation marks that the screen shows as letters ("ЄпувшеЄ" for "\"gedit\""): the word is
  // what they enclose.
  const std::size_t closing = marks.opening == 0 ? closing_quote_length(shown, other) : 0;
  if (closing > 0) {
    shown.erase(0, 1);
    other = other.substr(1, other.size() - 1 - closing);
  } else if (!other.empty() && is_end_punctuation(other.back())) {
    other.pop_back();
  }
  // A term ended by a number ("ЦЗФ2" for "WPA2", "ЬЗ3" for "MP3") is judged by its letters, and in capitals
  // from two of them, as the first part of a hyphenated word is.
  const std::size_t number = trailing_number_length(other);
  if (number > 0 && shown.size() >= other.size() &&
      shown.compare(other.size() - number, number, other, other.size() - number, number) == 0) {
    shown.erase(other.size() - number, number);
    other.erase(other.size() - number);
  }
  const std::u16string shown_core = shown.substr(0, std::min(shown.size(), other.size()));
  // Of a word in quotation marks shown as letters, the word they enclose is judged again.
  if (fix.decided_as_typed) {
    if (closing == 0)
      return;
    const layout_verdict verdict = judge_readings(word, shown_core, other, classifier, true);
    if (verdict.kind == verdict_kind::decided && verdict.language == word.current->language())
      return;
  }
  const auto letters =
      std::count_if(other.begin(), other.end(), [](char16_t c) { return base::is_letter(c); });
  const bool acronym =
      std::none_of(shown_core.begin(), shown_core.end(), [](char16_t c) { return base::is_lower(c); });
  const std::size_t shortest =
      acronym ? ((compound_part && !after_waiting_words) || number > 0 ? shortest_compound_acronym
                                                                       : shortest_judged_word)
              : shortest_foreign_word;
  // Capitals ended by small letters that are signs in the other reading ("ЗВАб" for "PDF,") are no way of
  // writing a word of the language, whatever the letters spell.
  const bool signs_as_small_letters =
      acronym && std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(shown_core.size()), shown.end(),
                             [](char16_t c) { return base::is_lower(c); });
  if (static_cast<std::size_t>(letters) < shortest ||
      (!signs_as_small_letters && known_parts(shown, pair, classifier)) ||
      !(known_parts(other, pair, classifier) ||
        (acronym && into_latin_script(shown, other) && holds_letter_no_acronym_has(shown_core))))
    return;
  // The reading on the screen must be nothing its language writes: the other reading's evidence, without
  // its end sign, clearly wins. Of a hyphenated word whose parts the other reading has all as known words and
  // the screen's not, that evidence need only be as strong.
  const match_summary shown_summary =
      run_summary(classifier, signs_as_small_letters ? shown_core : shown, other, pair);
  const match_summary other_summary = run_summary(classifier, other, shown_core, pair);
  const bool parts_win = after_first_part && shown_summary.kind == summary_kind::scored &&
                         other_summary.kind == summary_kind::scored &&
                         other_summary.score >= shown_summary.score;
  if (!parts_win && !other_reading_wins(shown_summary, other_summary))
    return;
  fix.fix = true;
  fix.set(word.current, word.current_text, word.other, word.other_text);
  fix.with_lead = after_first_part;
  phrase_pending = false;
  phrase_mode = false;
  // The words of the sentence's language waiting before it stay as typed ("WEP и WPA").
  if (!phrase.empty() && all_whole_words(phrase, pair, classifier)) {
    phrase.clear();
    fix.keeps_phrase = true;
  }
}

// Two leading capitals ("HEllo") become one. When the word stays in its layout the fix becomes a retype in
// place; when a switch is pending, the switched text is typed with the capitals fixed and the switch is kept.
void typing_engine::apply_capitalisation_rule(const word_readings& word,
                                              const LayoutClassifier& classifier,
                                              pending_fix& fix) {
  if (fix.to_text.empty() || phrase_pending || looks_like_password(word.first_text()) ||
      looks_like_password(word.second_text()))
    return;
  const bool in_place = fix.to == word.current;
  if (!in_place && !fix.fix)
    return;
  const std::u16string fixed =
      fix_initial_capitals(fix.to_text, language_pair{word.lang1, word.lang2}, classifier);
  if (fixed == fix.to_text)
    return;
  if (in_place) {
    fix.fix = true;
    fix.set(word.current, word.current_text, word.current, fixed);
  } else {
    fix.to_text = fixed;
  }
}

bool typing_engine::emit_fix(const event_core::key_event& event, pending_fix& fix, const action_sink& sink) {
  if (!fix.fix)
    return true;
  drop_field_key(event, fix.from_text, fix.to_text);
  std::u16string typed = fix.from_text;
  std::u16string replacement = fix.to_text;
  std::u16string translated_phrase;
  const bool with_phrase = !phrase.empty() && !fix.sentence_start;
  if (fix.sentence_start) {
    typed = fix.sentence_start->shown + typed;
    replacement = fix.sentence_start->replacement + replacement;
  }
  if (with_phrase) {
    translated_phrase = fix.to->translate_text_from(phrase, fix.from);
    typed = phrase + typed;
    replacement = translated_phrase + replacement;
  }
  if (fix.with_lead && !fix.sentence_start) {
    typed = lead + typed;
    replacement = fix.to->translate_text_from(lead, fix.from) + replacement;
  }
  if (!typed.empty() && ends_with_dead_key(word_buffer.word.keys(), *fix.from))
    typed.pop_back();

  fix_mistyped_layout_action action(typed, replacement, fix.from->hkl(), fix.to->hkl());
  action.phrase = with_phrase || fix.with_lead || fix.sentence_start.has_value();
  if (!send_fix(action, sink))
    return true;
  if (with_phrase) {
    if (phrase_mode)
      phrase = translated_phrase;
    else
      phrase.clear();
  }
  switched_to = fix.to;
  if (event.is_down() && is_field_key(event.vk)) {
    send_field_key_again(event.vk);
    return false;
  }
  return true;
}

bool typing_engine::send_fix(const fix_mistyped_layout_action& action, const action_sink& sink) {
  const std::uint64_t before = fixes_performed;
  sink(&action);
  return fixes_performed != before;
}
