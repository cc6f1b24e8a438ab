#include "typos.h"

#include <array>
#include <random>

#include "base/chars.h"

namespace {

using libkeyboard::keystroke;
using libkeyboard::keystrokes;

constexpr std::uint32_t space_scan = 0x39;
constexpr std::size_t shortest_typo_word = 4;

// The scan codes of the three letter rows, left to right; each row begins a little right of the one above.
constexpr std::array<std::array<std::uint32_t, 12>, 3> grid{{
    {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B},
    {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0},
    {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0, 0},
}};

bool types_a_letter(const libkeyboard::input_source& source, const keystroke& key) {
  const auto c = source.char_for_scan(key);
  return c && base::is_letter(*c);
}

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

keystrokes neighbour_keys(const libkeyboard::input_source& source, const keystroke& key) {
  keystrokes found;
  for (std::size_t row = 0; row < grid.size(); ++row) {
    for (std::size_t column = 0; column < grid[row].size(); ++column) {
      if (grid[row][column] != key.code || key.code == 0)
        continue;
      const auto at = [&](std::size_t r, std::ptrdiff_t c) {
        if (r >= grid.size() || c < 0 || static_cast<std::size_t>(c) >= grid[r].size())
          return;
        const keystroke near{grid[r][static_cast<std::size_t>(c)], key.modifiers, key.locks};
        if (near.code != 0 && types_a_letter(source, near))
          found.push_back(near);
      };
      const auto c = static_cast<std::ptrdiff_t>(column);
      at(row, c - 1);
      at(row, c + 1);
      at(row - 1, c);
      at(row - 1, c + 1);
      at(row + 1, c - 1);
      at(row + 1, c);
    }
  }
  return found;
}

std::optional<keystrokes> with_typo(const libkeyboard::input_source& source,
                                    const keystrokes& keys,
                                    const std::u16string& text,
                                    const typo& made) {
  const std::vector<std::size_t> letters = letter_places(text);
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
        const typo made{static_cast<typo_kind>(draw() % 4), draw() % letters, draw() % 6};
        typed = with_typo(source, keys, text, made);
      }
    }
    if (!result.typed.keys.empty()) {
      result.typed.keys.push_back({space_scan, 0, 0});
      result.typed.text += u' ';
    }
    const keystrokes& out = typed ? *typed : keys;
    result.typed.keys.insert(result.typed.keys.end(), out.begin(), out.end());
    result.typed.text += typed ? text_on(source, *typed) : text;
    result.typo_in_token.push_back(typed.has_value());
  };
  for (std::size_t i = 0; i <= line.text.size(); ++i) {
    if (i < line.text.size() && line.text[i] != u' ')
      continue;
    if (i > start)
      add_word(i);
    start = i + 1;
  }
  return result;
}
