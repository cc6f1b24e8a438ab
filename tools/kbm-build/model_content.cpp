#include "model_content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace kbm_build {

namespace {

constexpr char16_t word_start = u'\u0002';
constexpr char16_t word_end = u'\u0003';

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
  std::u16string word;
  std::u16string twin;
  double count = 0;
};

// The words of one language that its layout types and whose keys read as a different text in the other.
std::vector<reading> readings_of(const language_words& words, twin_reader& reader) {
  std::vector<reading> out;
  out.reserve(words.forms.size());
  for (const std::u16string& w : words.forms) {
    const std::optional<std::u16string> twin = reader.twin(w);
    if (!twin || *twin == w)
      continue;
    const auto count = words.counts.find(w);
    out.push_back({w, *twin, count == words.counts.end() ? 0.0 : count->second});
  }
  return out;
}

double count_of(const language_words& words, const std::u16string& w) {
  const auto found = words.counts.find(w);
  return found == words.counts.end() ? 0.0 : found->second;
}

int at_least_one(double score) {
  return std::max(1, static_cast<int>(std::lround(score)));
}

// The whole-word score of a word against its twin, the other layout's reading of the same keys.
trait whole_word_trait(const reading& r,
                       const language_words& other,
                       const pair_spec& pair,
                       const scoring& s) {
  const bool twin_is_word = other.forms.count(r.twin) != 0;
  if (!twin_is_word) {
    const int score = at_least_one(s.word_score + s.frequency_weight * std::log1p(r.count));
    return {pair.id, score, r.count >= s.decisive_count};
  }
  const double twin_count = count_of(other, r.twin);
  const double high = std::max(r.count, twin_count);
  const double low = std::min(r.count, twin_count);
  if (low >= s.both_real_count && high <= s.both_real_ratio * low)
    return {pair.id, 0, false};
  const double odds = std::log((r.count + 1) / (twin_count + 1));
  return {pair.id, at_least_one(s.word_score + s.frequency_weight * odds), false};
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

}  // namespace

void add_pair_content(model_writer& writer, const pair_spec& pair, const scoring& s) {
  twin_reader first_reader(*pair.first_layout, *pair.second_layout);
  twin_reader second_reader(*pair.second_layout, *pair.first_layout);
  const std::vector<reading> first = readings_of(*pair.first, first_reader);
  const std::vector<reading> second = readings_of(*pair.second, second_reader);

  std::vector<std::u16string> words;
  std::vector<std::u16string> reversed;
  alphabet letters;
  run_set twin_runs(1u << 24);
  for (const std::vector<reading>* readings : {&first, &second}) {
    for (const reading& r : *readings) {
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
    add(std::u16string(x.rbegin(), x.rend()) + word_end, {pair.id, s.suffix_score, false});
  });
  for (const std::u16string& g : runs_only_in(twin_runs, real_runs, letters))
    add(g, {pair.id, s.foreign_score, false});
  for (const language_words* language : {pair.first, pair.second})
    for (const std::u16string& w : language->capitalised_forms)
      writer.add(dictionary_kind::exact, word_start + w + word_end, {pair.id, s.word_score, false});
  for (const reading& r : first)
    add(word_start + r.word + word_end, whole_word_trait(r, *pair.second, pair, s));
  for (const reading& r : second)
    add(word_start + r.word + word_end, whole_word_trait(r, *pair.first, pair, s));
}

}  // namespace kbm_build
