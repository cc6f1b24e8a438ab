#include "kvt/layout/dawg_matcher.h"

#include <array>
#include <utility>

#include "base/chars.h"
#include "base/utf.h"
#include "kvt/layout/dawg_walk.h"

namespace layout_detection {

namespace {

constexpr char16_t word_start = u'\u0002';
constexpr char16_t word_end = u'\u0003';

bool is_anchor(char16_t c) {
  return c == word_start || c == word_end;
}

// The UTF-8 bytes of one UTF-16 unit taken by itself (a surrogate half gives those of U+FFFD).
struct unit_bytes {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t size = 0;
};

unit_bytes utf8_of_unit(char16_t c) {
  unit_bytes out;
  const std::string encoded = base::utf16_to_utf8(&c, 1);
  for (char byte : encoded) {
    if (out.size == out.bytes.size())
      break;
    out.bytes[out.size++] = static_cast<std::uint8_t>(byte);
  }
  return out;
}

bool pair_matches(const language_pair& stored, const language_pair& asked) {
  return (stored.first == asked.first && stored.second == asked.second) ||
         (stored.first == asked.second && stored.second == asked.first);
}

}  // namespace

dawg_matcher::dawg_matcher(std::shared_ptr<const void> storage,
                           dictionary_units exact_dawg,
                           dictionary_units lowercase_dawg,
                           trait_index index,
                           std::map<std::int32_t, language_pair> languages)
    : storage(std::move(storage)),
      exact_dawg(exact_dawg),
      lowercase_dawg(lowercase_dawg),
      index(std::move(index)),
      languages(std::move(languages)) {}

std::vector<dictionary_match> dawg_matcher::match(const std::u16string& text,
                                                  const language_pair& pair,
                                                  int flags) const {
  std::u16string walked;
  walked.reserve(text.size() + 2);
  walked += word_start;
  walked += text;
  if (flags & complete_word_flag)
    walked += word_end;

  // The UTF-8 bytes of every unit, as typed and lower-cased, converted once for all start positions.
  std::vector<unit_bytes> exact_bytes;
  std::vector<unit_bytes> lower_bytes;
  exact_bytes.reserve(walked.size());
  lower_bytes.reserve(walked.size());
  for (char16_t c : walked) {
    exact_bytes.push_back(utf8_of_unit(c));
    lower_bytes.push_back(utf8_of_unit(base::to_lower(c)));
  }

  // Which of the language table's pairs, by position, are the asked one in either order.
  std::vector<bool> asked;
  asked.reserve(languages.size());
  for (const auto& [id, stored] : languages)
    asked.push_back(pair_matches(stored, pair));

  std::vector<dictionary_match> answer;
  const auto step = [&](dawg_walk& walk, const unit_bytes& bytes, bool exact, std::size_t start,
                        std::size_t end) {
    for (std::size_t i = 0; i < bytes.size; ++i) {
      if (!walk.follow(bytes.bytes[i]))
        return;
      if (const auto value = walk.value())
        report(*value, exact, walked, start, end, asked, answer);
    }
  };
  for (std::size_t start = 0; start < walked.size(); ++start) {
    dawg_walk exact(exact_dawg);
    dawg_walk lower(lowercase_dawg);
    for (std::size_t end = start; end < walked.size() && !(exact.dead() && lower.dead()); ++end) {
      if (!exact.dead())
        step(exact, exact_bytes[end], true, start, end);
      if (!lower.dead())
        step(lower, lower_bytes[end], false, start, end);
    }
  }
  return answer;
}

void dawg_matcher::report(std::uint32_t value,
                          bool exact,
                          const std::u16string& walked,
                          std::size_t start,
                          std::size_t end,
                          const std::vector<bool>& asked,
                          std::vector<dictionary_match>& answer) const {
  const auto [first_trait, last_trait] = index.of(static_cast<std::int32_t>(value));
  if (first_trait == last_trait)
    return;
  std::size_t first = start;
  std::size_t last = end + 1;
  while (first < last && is_anchor(walked[first]))
    ++first;
  while (last > first && is_anchor(walked[last - 1]))
    --last;
  const std::u16string fragment = walked.substr(first, last - first);
  const bool whole = walked[start] == word_start && walked[end] == word_end;
  for (const stored_trait* trait = first_trait; trait != last_trait; ++trait)
    if (trait->pair < asked.size() && asked[trait->pair])
      answer.push_back({fragment, trait->score, exact, trait->decisive != 0, whole});
}

std::set<language_pair> dawg_matcher::language_pairs() const {
  std::set<language_pair> pairs;
  for (const auto& [id, pair] : languages)
    pairs.insert(pair);
  return pairs;
}

}  // namespace layout_detection
