#include "model_content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "kvt/layout/text_variants.h"
#include "text_words.h"

namespace kbm_build {

namespace {

constexpr char16_t word_start = u'\u0002';
constexpr char16_t word_end = u'\u0003';
constexpr char16_t word_gap = u' ';

// Marks around words in running text that the classifier leaves on a complete word: a word with them is
// judged as the word, against the other layout's reading of the marks' keys, where they may be letters.
// Every form seen in running text gets each end mark; the forms used often also the opening quote.
const std::u16string end_marks = u".,;:'\"";
const std::u16string head_marks = u"\"'";
const std::vector<std::pair<std::u16string, std::u16string>> frequent_frames = {{u"\"", u""}, {u"\"", u"\""}};

// Reads words typed in one layout through another. Letters without dead keys type one unit each, so the
// reading of each character is taken once through the layouts and reused; a character whose reading is
// not a single unit sends the whole word through the layouts.
class twin_reader {
 public:
  twin_reader(const key_layout& typed, const key_layout& other) : typed_(typed), other_(other) {}

  // The other layout's reading of the keys that type the word; none when the word cannot be typed in its
  // layout or its keys type nothing in the other.
  std::optional<std::u16string> twin(const std::u16string& word) {
    std::u16string out;
    out.reserve(word.size());
    for (char16_t c : word) {
      const std::optional<char16_t> mapped = unit_twin(c);
      if (!mapped)
        return whole_twin(word);
      out += *mapped;
    }
    return out;
  }

 private:
  std::optional<char16_t> unit_twin(char16_t c) {
    std::int32_t& known = cache_[c];
    if (known == unknown) {
      const std::optional<std::u16string> reading = whole_twin(std::u16string(1, c));
      known = reading && reading->size() == 1 ? (*reading)[0] : untypeable;
    }
    if (known == untypeable)
      return std::nullopt;
    return static_cast<char16_t>(known);
  }

  std::optional<std::u16string> whole_twin(const std::u16string& word) const {
    const std::optional<libkeyboard::keystrokes> keys = typed_.keys_for(word);
    if (!keys)
      return std::nullopt;
    std::u16string text = other_.text_for(*keys);
    if (text.empty())
      return std::nullopt;
    return text;
  }

  const key_layout& typed_;
  const key_layout& other_;
  static constexpr std::int32_t unknown = -2;
  static constexpr std::int32_t untypeable = -1;
  std::vector<std::int32_t> cache_ = std::vector<std::int32_t>(0x10000, unknown);
};

struct reading {
  std::u16string word;  // a word form, or a form in marks
  std::u16string twin;
  double count = 0;        // of the form in running text
  double prose_count = 0;  // in general running text alone
  std::u16string form;     // the form without its marks
  bool marked = false;
};

double count_in(const std::unordered_map<std::u16string, double>& counts, const std::u16string& w) {
  const auto found = counts.find(w);
  return found == counts.end() ? 0.0 : found->second;
}

double count_of(const language_words& words, const std::u16string& w) {
  return count_in(words.counts, w);
}

// How often general running text uses the word; all running text's count for a language without any.
double prose_count_of(const language_words& words, const std::u16string& w) {
  return words.prose_total > 0 ? count_in(words.prose_counts, w) : count_of(words, w);
}

// The words of one language that its layout types and whose keys read as a different text in the other;
// the forms seen in running text also in marks.
std::vector<reading> readings_of(const language_words& words, twin_reader& reader, const scoring& s) {
  std::vector<reading> out;
  out.reserve(words.forms.size());
  const auto add = [&](const std::u16string& w, double count, const std::u16string& head,
                       const std::u16string& tail) {
    const std::u16string text = head + w + tail;
    const std::optional<std::u16string> twin = reader.twin(text);
    if (twin && *twin != text)
      out.push_back({text, *twin, count, prose_count_of(words, w), w, !head.empty() || !tail.empty()});
  };
  for (const std::u16string& w : words.forms) {
    const double count = count_of(words, w);
    add(w, count, u"", u"");
    if (count == 0)
      continue;
    for (char16_t mark : end_marks)
      add(w, count, u"", std::u16string(1, mark));
    if (count < s.framed_count)
      continue;
    for (const auto& [head, tail] : frequent_frames)
      add(w, count, head, tail);
  }
  return out;
}

bool is_mark(char16_t c) {
  return end_marks.find(c) != std::u16string::npos || head_marks.find(c) != std::u16string::npos ||
         c == u'?' || c == u'!';
}

// The text without the marks around it.
std::u16string without_marks(const std::u16string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && head_marks.find(text[first]) != std::u16string::npos)
    ++first;
  while (last > first && is_mark(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

// The form of the language that a reading is, as the classifier reads a complete word: as typed or without
// the signs it strips from the end, in marks or not; none when the reading is no word.
std::optional<std::u16string> word_of(const language_words& words, const std::u16string& text) {
  for (const std::u16string& variant :
       {text, layout_detection::strip_variant(text, layout_detection::strip_set_1),
        layout_detection::strip_variant(text, layout_detection::strip_set_2)}) {
    for (const std::u16string& w : {lower_word(variant), lower_word(without_marks(variant))})
      if (!w.empty() && words.forms.count(w) != 0)
        return w;
  }
  return std::nullopt;
}

int at_least_one(double score) {
  return std::max(1, static_cast<int>(std::lround(score)));
}

// What the other layout's reading of a word's keys is: a word or not, one of general language or a software
// form, and how often its language uses it, counted as if its running text were as long as the word's own:
// in all running text and in general text alone.
struct twin_kind {
  bool word = false;
  bool general = false;
  double count = 0;
  double prose_count = 0;
};

double scale_of(double own_total, double other_total) {
  return other_total > 0 ? own_total / other_total : 1.0;
}

twin_kind twin_of(const reading& r, const language_words& own, const language_words& other) {
  const std::optional<std::u16string> w = word_of(other, r.twin);
  if (!w)
    return {};
  const double prose_scale = own.prose_total > 0 && other.prose_total > 0
                                 ? scale_of(own.prose_total, other.prose_total)
                                 : scale_of(own.total, other.total);
  return {true, other.software_forms.count(*w) == 0, count_of(other, *w) * scale_of(own.total, other.total),
          prose_count_of(other, *w) * prose_scale};
}

bool is_software_form(const reading& r, const language_words& own) {
  return own.software_forms.count(r.form) != 0;
}

// Both readings words of general language that running text uses: the layout the word was typed in stays,
// unless the words around it decide.
bool both_in_use(const reading& r, const twin_kind& twin, const language_words& own, const scoring& s) {
  return twin.general && !is_software_form(r, own) && r.count >= s.use_count && twin.count >= s.use_count;
}

// The evidence of a word that its twin is no word of.
int word_evidence(const reading& r, const scoring& s) {
  return at_least_one(s.word_score + s.frequency_weight * std::log1p(r.count));
}

// How much more often the word's language uses it than the twin's language uses the twin, as log-odds, by
// general text: software text, which the counts hold much of, overstates the names and abbreviations that
// are the twins of short words ("gtk" for "пел", "ltd" for "дев"). Two dictionary words that general text
// never shows are told apart by all running text ("vs" against "мію").
double odds_of(const reading& r, const twin_kind& twin, const language_words& own, const scoring& s) {
  const bool unseen =
      r.prose_count == 0 && twin.prose_count == 0 && twin.general && !is_software_form(r, own);
  const double count = unseen ? r.count : r.prose_count;
  const double twin_count = unseen ? twin.count : twin.prose_count;
  return s.frequency_weight * std::log((count + 1) / (twin_count + 1));
}

// A software form and a word of the other language, both in use, that general text does not tell apart by
// much ("tls" and "еды"): as real as two words in use.
bool software_form_in_use(const reading& r,
                          const twin_kind& twin,
                          const language_words& own,
                          const scoring& s) {
  return twin.word && (is_software_form(r, own) || !twin.general) && r.count >= s.use_count &&
         twin.count >= s.use_count && std::abs(odds_of(r, twin, own, s)) < s.clear_odds;
}

// The whole-word score of a word against its twin, the other layout's reading of the same keys. 0 (neutral)
// when both are words in use; a twin that is a rare word weakens the evidence by the odds.
trait whole_word_trait(const reading& r,
                       const twin_kind& twin,
                       const language_words& own,
                       const pair_spec& pair,
                       const scoring& s) {
  if (both_in_use(r, twin, own, s) || software_form_in_use(r, twin, own, s))
    return {pair.id, 0, false};
  if (twin.word)
    return {pair.id, at_least_one(s.word_score + odds_of(r, twin, own, s)), false};
  return {pair.id, word_evidence(r, s), r.count >= s.decisive_count};
}

// A word's weight inside a run of words that the phrase rule reads: its evidence when its twin is no word
// of general language (a phrase is running text, where software's names and options are rare), else the
// log-odds, never 0, which would make the whole run neutral.
int phrase_score(const reading& r, const twin_kind& twin, const language_words& own, const scoring& s) {
  if (!twin.word || !twin.general)
    return word_evidence(r, s);
  const double odds = odds_of(r, twin, own, s);
  const auto score = static_cast<int>(std::lround(odds));
  if (score != 0)
    return score;
  return odds >= 0 ? 1 : -1;
}

// Small numbers for the units of a pair's words, so that sets of three-unit runs fit in a bit vector: each
// distinct unit gets the next number below 255 as it is first seen; the units beyond those share 255.
class alphabet {
 public:
  static constexpr std::uint8_t shared = 255;

  std::uint8_t of(char16_t c) {
    std::int16_t& at = index_[c];
    if (at < 0) {
      at = units_.size() < shared ? static_cast<std::int16_t>(units_.size()) : shared;
      if (units_.size() < shared)
        units_.push_back(c);
    }
    return static_cast<std::uint8_t>(at);
  }
  char16_t unit(std::uint8_t n) const { return units_[n]; }

 private:
  std::vector<std::int16_t> index_ = std::vector<std::int16_t>(0x10000, -1);
  std::vector<char16_t> units_;
};

using run_set = std::vector<bool>;

std::size_t run_at(alphabet& letters, const std::u16string& w, std::size_t i) {
  return static_cast<std::size_t>(letters.of(w[i])) << 16 |
         static_cast<std::size_t>(letters.of(w[i + 1])) << 8 | letters.of(w[i + 2]);
}

void add_runs(alphabet& letters, const std::u16string& w, run_set& runs) {
  for (std::size_t i = 0; i + 3 <= w.size(); ++i)
    runs[run_at(letters, w, i)] = true;
}

// The runs of one set that the other lacks, as text; runs with a shared number are left out.
std::vector<std::u16string> runs_only_in(const run_set& runs, const run_set& other, const alphabet& letters) {
  std::vector<std::u16string> out;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (!runs[r] || other[r])
      continue;
    const std::uint8_t a = r >> 16 & 0xFF, b = r >> 8 & 0xFF, c = r & 0xFF;
    if (a != alphabet::shared && b != alphabet::shared && c != alphabet::shared)
      out.push_back({letters.unit(a), letters.unit(b), letters.unit(c)});
  }
  return out;
}

std::size_t common_prefix(const std::u16string& a, const std::u16string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n])
    ++n;
  return n;
}

// Calls f once for each distinct start of the sorted words, up to `longest` units.
template <class F>
void for_each_start(const std::vector<std::u16string>& sorted, std::size_t longest, F f) {
  const std::u16string* previous = nullptr;
  for (const std::u16string& w : sorted) {
    const std::size_t known = previous ? common_prefix(*previous, w) : 0;
    for (std::size_t k = known + 1; k <= w.size() && k <= longest; ++k)
      f(w.substr(0, k));
    previous = &w;
  }
}

// The fragments that give the phrase rule its evidence. The rule reads the words held in a phrase and the
// word after them as one text, in one layout: each word there is found by the gaps around it (the last one
// by the gap before it and the text's end). A word counts for its own reading and as much against its twin;
// the words that phrases hold, those real in both readings, are found at every place in the run.
void add_phrase_content(model_writer& writer,
                        const std::vector<reading>& readings,
                        const language_words& own,
                        const language_words& other,
                        const pair_spec& pair,
                        const scoring& s) {
  const auto add = [&](const std::u16string& fragment, int score) {
    writer.add(dictionary_kind::lowercase, fragment, {pair.id, score, false});
  };
  for (const reading& r : readings) {
    if (r.marked || r.count == 0 || is_software_form(r, own))
      continue;
    const twin_kind twin = twin_of(r, own, other);
    const int score = phrase_score(r, twin, own, s);
    add(word_gap + r.word + word_end, score);
    // A twin that the other language's text uses gets its own fragments from that language's words.
    const std::u16string twin_form = lower_word(r.twin);
    if (other.forms.count(twin_form) == 0 || count_of(other, twin_form) == 0)
      add(word_gap + r.twin + word_end, -score);
    if (both_in_use(r, twin, own, s)) {
      add(word_start + r.word + word_gap, score);
      add(word_gap + r.word + word_gap, score);
    }
  }
}

}  // namespace

void add_pair_content(model_writer& writer, const pair_spec& pair, const scoring& s) {
  twin_reader first_reader(*pair.first_layout, *pair.second_layout);
  twin_reader second_reader(*pair.second_layout, *pair.first_layout);
  const std::vector<reading> first = readings_of(*pair.first, first_reader, s);
  const std::vector<reading> second = readings_of(*pair.second, second_reader, s);

  std::vector<std::u16string> words;
  std::vector<std::u16string> reversed;
  alphabet letters;
  run_set twin_runs(1u << 24);
  for (const std::vector<reading>* readings : {&first, &second}) {
    for (const reading& r : *readings) {
      if (r.marked)
        continue;
      words.push_back(r.word);
      reversed.emplace_back(r.word.rbegin(), r.word.rend());
      add_runs(letters, r.twin, twin_runs);
    }
  }
  run_set real_runs(1u << 24);
  for (const language_words* language : {pair.first, pair.second})
    for (const std::u16string& w : language->forms)
      add_runs(letters, w, real_runs);
  std::sort(words.begin(), words.end());
  std::sort(reversed.begin(), reversed.end());

  const auto add = [&](const std::u16string& fragment, const trait& t) {
    writer.add(dictionary_kind::lowercase, fragment, t);
  };
  for_each_start(words, static_cast<std::size_t>(s.prefix_length), [&](const std::u16string& p) {
    add(word_start + p, {pair.id, s.prefix_score, false});
  });
  for_each_start(reversed, static_cast<std::size_t>(s.suffix_length), [&](const std::u16string& x) {
    const std::u16string suffix(x.rbegin(), x.rend());
    add(suffix + word_end, {pair.id, s.suffix_score, false});
    for (char16_t mark : end_marks)
      add(suffix + mark + word_end, {pair.id, s.suffix_score, false});
  });
  for (const std::u16string& g : runs_only_in(twin_runs, real_runs, letters))
    add(g, {pair.id, s.foreign_score, false});
  for (const language_words* language : {pair.first, pair.second})
    for (const std::u16string& w : language->capitalised_forms)
      writer.add(dictionary_kind::exact, word_start + w + word_end, {pair.id, s.word_score, false});
  for (const auto& [readings, own, other] :
       {std::tuple(&first, pair.first, pair.second), std::tuple(&second, pair.second, pair.first)})
    for (const reading& r : *readings)
      add(word_start + r.word + word_end, whole_word_trait(r, twin_of(r, *own, *other), *own, pair, s));
  add_phrase_content(writer, first, *pair.first, *pair.second, pair, s);
  add_phrase_content(writer, second, *pair.second, *pair.first, pair, s);
}

}  // namespace kbm_build
