/*
 * Chooses which of two readings of the same keys to keep, first from the words learned for the
 * language pair and otherwise from the model's dictionary matches. load installs the matcher and
 * fills learned from the word files. verdict_of reads each text against the other reading,
 * summarize sums each side's evidence, and combine weighs the two summaries. learn changes learned
 * and the pending marks, and records each change in the shared word_saves. A user_words_save_job
 * queued on the pool then writes those changes.
 */
#include "kvt/layout/layout_classifier.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "base/chars.h"
#include "base/thread_pool.h"
#include "kvt/layout/loader.h"
#include "kvt/layout/pair_key.h"
#include "kvt/layout/password.h"
#include "kvt/layout/text_variants.h"

namespace fs = std::filesystem;

// A queued save: writes every change of the learned words recorded by the time it runs.
class LayoutClassifier::user_words_save_job {
 public:
  explicit user_words_save_job(std::shared_ptr<word_saves> saves) : saves_(std::move(saves)) {}

  void operator()() const { saves_->write_changes(); }

 private:
  // Shared ownership keeps the recorded changes alive while the job waits on the pool, even after
  // the classifier is gone.
  std::shared_ptr<word_saves> saves_;
};

namespace {

// Abbreviations in capitals have at most this many letters; longer words in capitals are mostly words.
constexpr std::ptrdiff_t longest_abbreviation = 5;

// Readings of an abbreviation in capitals ("НАТО", "HBD"): neither has a small letter, one has two letters
// or more and none more than an abbreviation has.
bool in_capitals(const std::u16string& a, const std::u16string& b) {
  // Only base::is_letter units count, so digits and signs do not raise the count.
  const auto letters = [](const std::u16string& text) {
    return std::count_if(text.begin(), text.end(), [](char16_t c) { return base::is_letter(c); });
  };
  const auto has_small_letter = [](const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return base::is_lower(c); });
  };
  // Example: two readings of 4 letters each with no small letter give most = 4, inside 2..5, so
  // true; a reading of 6 letters gives false.
  const std::ptrdiff_t most = std::max(letters(a), letters(b));
  return !has_small_letter(a) && !has_small_letter(b) && most >= 2 && most <= longest_abbreviation;
}

// The variant of a reading leaves out no unit that the other reading of the same keys has as a letter: "Rf["
// is not "Rf" against "Ках". Readings of different lengths do not line up and are not compared.
bool strips_no_letter_of(const std::u16string& text,
                         const std::u16string& variant,
                         const std::u16string& other) {
  const std::u16string typed = layout_detection::trim(text);
  const std::u16string aligned = layout_detection::trim(other);
  // Variants are cut only at the ends, so the units left out lie before first or from first +
  // variant.size() on.
  const std::size_t first = typed.find(variant);
  if (typed.size() != aligned.size() || first == std::u16string::npos)
    return true;
  // Example: for "Rf[" against "Ках", the variant "Rf" starts at 0, index 2 lies outside it and
  // "х" is a letter, so the result is false and "Rf" is not added.
  for (std::size_t i = 0; i < aligned.size(); ++i)
    if ((i < first || i >= first + variant.size()) && base::is_letter(aligned[i]))
      return false;
  return true;
}

// The starts, ends and letter runs of words say nothing of an abbreviation or a name.
void keep_whole_words(std::set<dictionary_match>& matches) {
  // Erasing through the returned iterator keeps the loop valid while the set shrinks.
  for (auto it = matches.begin(); it != matches.end();)
    it = it->whole ? std::next(it) : matches.erase(it);
}

// Gives 2, the complete_word_flag bit, for a complete word and 1 otherwise.
int match_flags(bool complete) {
  return (complete ? 1 : 0) + 1;
}

// A sum of evidence kept inside the 32-bit range.
std::int32_t clamp_score(std::int64_t sum) {
  // Example: two scores of 2,000,000,000 sum to 4,000,000,000 in 64 bits and come back as
  // INT32_MAX.
  if (sum > INT32_MAX)
    return INT32_MAX;
  if (sum < INT32_MIN)
    return INT32_MIN;
  return static_cast<std::int32_t>(sum);
}

}  // namespace

// saves is built from this->words_folder, because the parameter has already been moved from; the
// member is declared before saves, so it is set by then.
LayoutClassifier::LayoutClassifier(std::u16string model_path,
                                   std::u16string words_folder,
                                   std::shared_ptr<ThreadPool> pool)
    : model_path(std::move(model_path)),
      words_folder(std::move(words_folder)),
      pool(std::move(pool)),
      saves(std::make_shared<word_saves>(fs::path(this->words_folder))) {}

LayoutClassifier::~LayoutClassifier() = default;

void LayoutClassifier::load() {
  // Two loads at once would both see no matcher and both read the files; the lock runs them one
  // after the other.
  std::lock_guard<std::mutex> lock(mutex);
  if (!matcher) {
    // A model the memory cannot hold leaves the classifier without one, as a damaged model does.
    try {
      // A null result or a caught exception leaves matcher empty, so the next load tries the file
      // again.
      matcher = layout_detection::load_model(model_path);
    } catch (const std::exception&) {
    }
  }
  // Only pair texts that pair_key_of_text accepts name word files; other model pairs get no
  // learned words.
  std::vector<std::string> keys;
  for (const std::string& text : language_pairs()) {
    if (const std::optional<std::string> key = pair_key_of_text(text))
      keys.push_back(*key);
  }
  // Each returned pair's words replace its old set, and ages continue from words_learned in the
  // order the words come back, so they stay above every age given earlier.
  for (auto& [key, words] : saves->load(keys)) {
    learned_words& pair_words = learned[key];
    pair_words.clear();
    for (const std::u16string& word : words)
      pair_words.emplace(word, ++words_learned);
  }
}

std::set<std::string> LayoutClassifier::language_pairs() const {
  std::set<std::string> texts;
  // Without a model there are no pairs, so load asks for no pair's words.
  if (!matcher)
    return texts;
  for (const language_pair& pair : matcher->language_pairs())
    texts.insert(pair.first + "-" + pair.second);
  return texts;
}

// A text read alone is its own other reading: the signs the variants leave out are never letters of it.
std::set<dictionary_match> LayoutClassifier::match(const std::u16string& text,
                                                   const language_pair& pair,
                                                   bool complete) const {
  return match_against(text, text, pair, complete);
}

std::set<dictionary_match> LayoutClassifier::match_against(const std::u16string& text,
                                                           const std::u16string& other,
                                                           const language_pair& pair,
                                                           bool complete) const {
  std::set<dictionary_match> matches;
  // An empty text or a missing model gives no matches.
  if (text.empty() || !matcher)
    return matches;
  // The trimmed text is always a variant; a stripped one joins only when it keeps every letter of
  // other, and the set drops one equal to an existing variant.
  std::set<std::u16string> variants{layout_detection::trim(text)};
  const auto add_variant = [&](const std::u16string& set) {
    const std::u16string variant = layout_detection::strip_variant(text, set);
    if (strips_no_letter_of(text, variant, other))
      variants.insert(variant);
  };
  add_variant(layout_detection::strip_set_1);
  if (complete)
    add_variant(layout_detection::strip_set_2);
  // Matches from all variants merge into one set, so a match found through two variants counts
  // once when the two compare equal.
  for (const std::u16string& variant : variants) {
    for (dictionary_match& found : matcher->match(variant, pair, match_flags(complete)))
      matches.insert(std::move(found));
  }
  return matches;
}

// Matches are visited in the set's order: the first decisive one returns with its own score, and a
// zero score returns neutral, dropping any sum so far. Example: scores 3 and -1, neither decisive,
// give scored 2; no matches give the default summary.
match_summary LayoutClassifier::summarize(const std::set<dictionary_match>& matches) {
  std::int64_t sum = 0;
  bool seen = false;
  for (const dictionary_match& m : matches) {
    if (m.decisive)
      return {summary_kind::decisive, m.score};
    if (m.score == 0)
      return {summary_kind::neutral, 0};
    sum += m.score;
    seen = true;
  }
  if (!seen)
    return {};
  return {summary_kind::scored, clamp_score(sum)};
}

layout_verdict LayoutClassifier::classify(const classify_request& request, bool complete) const {
  return verdict_of(request, complete, false);
}

layout_verdict LayoutClassifier::classify_word(const classify_request& request, bool complete) const {
  // Only the capitals test on the raw readings differs from classify.
  return verdict_of(request, complete, in_capitals(request.a.text, request.b.text));
}

layout_verdict LayoutClassifier::verdict_of(const classify_request& request,
                                            bool complete,
                                            bool whole_words_only) const {
  const language_pair pair{request.a.language, request.b.language};
  // A learned reading decides without any matching.
  const auto words = learned.find(pair_key(request.a.language, request.b.language));
  if (words != learned.end()) {
    const std::u16string a = layout_detection::trim(request.a.text);
    const std::u16string b = layout_detection::trim(request.b.text);
    // Both readings learned: the one first in the words' order decides.
    const auto learned_a = words->second.find(a);
    const auto learned_b = words->second.find(b);
    // When both are learned, the smaller string wins and b wins a tie: a = "cd" and b = "ab" give
    // b, while a = "ab" and b = "cd" give a.
    if (learned_b != words->second.end() && (learned_a == words->second.end() || b <= a))
      return {verdict_kind::decided, request.b.language, true};
    if (learned_a != words->second.end())
      return {verdict_kind::decided, request.a.language, true};
  }
  // Each reading is matched with the other as its reference, so a sign at its end that is a letter
  // in the other reading is not stripped away.
  std::set<dictionary_match> a = match_against(request.a.text, request.b.text, pair, complete);
  std::set<dictionary_match> b = match_against(request.b.text, request.a.text, pair, complete);
  if (whole_words_only) {
    keep_whole_words(a);
    keep_whole_words(b);
  }
  return combine(request.a.language, summarize(a), request.b.language, summarize(b));
}

// Neutral on either side comes first. Then, if either side is scored, a decisive side counts by
// its score alone: a scored 5 against b decisive with 2 gives a. Only when neither side is scored
// do the decisive kinds decide: both give a tie, one wins alone, and none gives the default
// verdict.
layout_verdict LayoutClassifier::combine(const std::string& language_a,
                                         const match_summary& a,
                                         const std::string& language_b,
                                         const match_summary& b) {
  if (a.kind == summary_kind::neutral || b.kind == summary_kind::neutral)
    return {verdict_kind::ambiguous, ""};
  if (a.kind == summary_kind::scored || b.kind == summary_kind::scored) {
    if (a.score > b.score)
      return {verdict_kind::decided, language_a};
    if (b.score > a.score)
      return {verdict_kind::decided, language_b};
    return {verdict_kind::tie, ""};
  }
  if (a.kind == summary_kind::decisive)
    return b.kind == summary_kind::decisive ? layout_verdict{verdict_kind::tie, ""}
                                            : layout_verdict{verdict_kind::decided, language_a};
  if (b.kind == summary_kind::decisive)
    return {verdict_kind::decided, language_b};
  return {};
}

bool LayoutClassifier::has_decisive_match(const std::u16string& text, const language_pair& pair) const {
  // The text is matched against itself as complete, so both strip sets are tried.
  for (const dictionary_match& m : match(text, pair, true))
    if (m.decisive)
      return true;
  return false;
}

bool LayoutClassifier::has_whole_word(const std::u16string& text,
                                      const language_pair& pair,
                                      bool decisive) const {
  for (const dictionary_match& m : match(text, pair, true))
    if (m.whole && (!decisive || m.decisive))
      return true;
  return false;
}

// Example: for language "uk" and pair {"ru","uk"}, a known pair uk-ru is skipped because its
// partner is in pair, while uk-en is searched. Pairs without language are passed over, and an
// empty word or a missing model gives false.
bool LayoutClassifier::is_word_of(const std::u16string& word,
                                  const std::string& language,
                                  const language_pair& pair) const {
  if (!matcher || word.empty())
    return false;
  for (const language_pair& known : matcher->language_pairs()) {
    if (known.first != language && known.second != language)
      continue;
    const std::string& partner = known.first == language ? known.second : known.first;
    if (partner == pair.first || partner == pair.second)
      continue;
    for (const dictionary_match& m : matcher->match(word, known, match_flags(true)))
      if (m.whole)
        return true;
  }
  return false;
}

bool LayoutClassifier::should_learn(const std::u16string& text, const language_pair& pair) const {
  // Texts under two units, password-like texts and texts the model already matches decisively are
  // not learned.
  return text.size() >= 2 && !looks_like_password(text.data(), text.size()) &&
         !has_decisive_match(text, pair);
}

// A first undo of a kept text only marks it in pending; a second undo of it, or an immediate
// request, acts. Acting forgets the rejected text, or learns the kept one with a new age, or only
// touches the pair's save when should_learn refuses. A save is then queued.
void LayoutClassifier::learn(learn_request request) {
  const std::string key = pair_key(request.kept.language, request.rejected.language);
  const std::u16string ta = layout_detection::trim(request.rejected.text);
  const std::u16string tb = layout_detection::trim(request.kept.text);
  word_set& marks = pending[key];
  learned_words& words = learned[key];
  const bool seen = marks.count(tb) != 0;
  // A rejected text that is learned is forgotten, unless the kept one is learned and first in the words'
  // order: then nothing changes.
  const bool forget = words.count(ta) != 0 && (ta <= tb || words.count(tb) == 0);
  // The kept text is already learned and there is nothing to forget, so nothing is marked, changed
  // or saved.
  if (!forget && words.count(tb) != 0)
    return;
  if (!seen && !request.immediate) {
    marks.insert(tb);
    return;
  }
  if (forget) {
    words.erase(ta);
    saves->remove(key, ta);
  } else if (should_learn(tb, {request.kept.language, request.rejected.language})) {
    words.emplace(tb, ++words_learned);
    saves->add(key, tb, words_learned);
  } else {
    saves->touch(key);
  }
  // The mark is cleared only once acted on, so a later undo of the same text starts from a first
  // mark again.
  if (seen)
    marks.erase(tb);
  save_user_words_async();
}

void LayoutClassifier::save_unsaved_words() {
  // A job is queued only when saves reports changes not yet written.
  if (saves->has_changes())
    save_user_words_async();
}

void LayoutClassifier::save_user_words_async() {
  // The job holds saves, not the classifier, and is queued only when needs_job allows.
  if (saves->needs_job())
    pool->enqueue(user_words_save_job(saves));
}
