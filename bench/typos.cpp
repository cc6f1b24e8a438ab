/*
 * Makes key-level typos. with_typo applies one given typo at one of a word's letters. with_typos
 * splits a line at spaces, and for each word draws whether to try a typo, seeding from the seed
 * and the line's text. It then rebuilds the line's keys and text and flags which words changed.
 */
#include "typos.h"

#include <random>

#include "base/chars.h"

namespace {

using libkeyboard::keystrokes;

constexpr std::uint32_t space_scan = 0x39;
constexpr std::size_t shortest_typo_word = 4;

// The places of the letters of a word's text.
std::vector<std::size_t> letter_places(const std::u16string& text) {
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (base::is_letter(text[i]))
      places.push_back(i);
  return places;
}

// FNV-1a of the line, so that each line draws its own typos.
std::uint32_t line_hash(const std::u16string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::optional<keystrokes> with_typo(const libkeyboard::input_source& source,
                                    const keystrokes& keys,
                                    const std::u16string& text,
                                    const typo& made) {
  const std::vector<std::size_t> letters = letter_places(text);
  // Keys and text must match one to one, since a letter's index in the text is used as its key's
  // index.
  if (made.letter >= letters.size() || keys.size() != text.size())
    return std::nullopt;
  const std::size_t at = letters[made.letter];
  keystrokes typed = keys;
  switch (made.kind) {
    case typo_kind::neighbour: {
      const keystrokes near = neighbour_keys(source, keys[at]);
      if (made.neighbour >= near.size())
        return std::nullopt;
      typed[at] = near[made.neighbour];
      break;
    }
    case typo_kind::swap:
      // A swap needs the next letter directly after this one and different from it; "hello" at
      // letter 2 would swap two "l"s and change nothing.
      if (made.letter + 1 >= letters.size() || letters[made.letter + 1] != at + 1 || text[at] == text[at + 1])
        return std::nullopt;
      std::swap(typed[at], typed[at + 1]);
      break;
    case typo_kind::drop:
      typed.erase(typed.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    case typo_kind::doubled:
      typed.insert(typed.begin() + static_cast<std::ptrdiff_t>(at), keys[at]);
      break;
  }
  return typed;
}

typo_line with_typos(const libkeyboard::input_source& source,
                     const typed_line& line,
                     double rate,
                     std::uint32_t seed) {
  std::mt19937 draw(seed ^ line_hash(line.text));
  // draw() is uniform over 32 bits, so rate 0 never passes and rate 1 always does, because the
  // largest draw is below 2^32.
  const auto below = [&](double share) { return static_cast<double>(draw()) < share * 4294967296.0; };
  typo_line result;
  std::size_t start = 0;
  const auto add_word = [&](std::size_t end) {
    const keystrokes keys(line.keys.begin() + static_cast<std::ptrdiff_t>(start),
                          line.keys.begin() + static_cast<std::ptrdiff_t>(end));
    const std::u16string text = line.text.substr(start, end - start);
    std::optional<keystrokes> typed;
    const std::size_t letters = letter_places(text).size();
    if (letters >= shortest_typo_word && below(rate)) {
      // A draw that gives no typo (two equal letters to swap, a key at the grid's edge) is drawn again.
      for (int attempt = 0; attempt < 16 && !typed; ++attempt) {
        // A braced initialiser evaluates the three draws left to right, which keeps the result
        // fixed for a given seed.
        const typo made{static_cast<typo_kind>(draw() % 4), draw() % letters, draw() % 6};
        typed = with_typo(source, keys, text, made);
      }
    }
    // Words are joined by one space key, with none before the first.
    if (!result.typed.keys.empty()) {
      result.typed.keys.push_back({space_scan, 0, 0});
      result.typed.text += u' ';
    }
    const keystrokes& out = typed ? *typed : keys;
    result.typed.keys.insert(result.typed.keys.end(), out.begin(), out.end());
    // The text is read back from the changed keys, so a typo shows in the text as the layout types
    // it.
    result.typed.text += typed ? text_on(source, *typed) : text;
    result.typo_in_token.push_back(typed.has_value());
  };
  // An index equal to the size acts as a final space, so the last word is still added.
  for (std::size_t i = 0; i <= line.text.size(); ++i) {
    if (i < line.text.size() && line.text[i] != u' ')
      continue;
    if (i > start)
      add_word(i);
    start = i + 1;
  }
  return result;
}
