#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "keyboard/input_source.h"
#include "keyboard/key_grid.h"
#include "sentence_keys.h"

// Key-level typos as a typist makes them on a physical keyboard.
enum class typo_kind {
  neighbour,  // a letter's key is missed for one next to it on the grid
  swap,       // two adjacent letters are typed the other way round
  drop,       // a letter is left out
  doubled,    // a letter is typed twice
};

// One typo in a word: its kind, the letter it happens at (counted among the word's letters) and, for a
// neighbouring key, which of that key's neighbours (see neighbour_keys) is hit.
struct typo {
  typo_kind kind = typo_kind::neighbour;
  std::size_t letter = 0;
  std::size_t neighbour = 0;
};

// The keys of a word (the non-blank run `keys`, typing `text` on `source`) with the typo made; empty when the
// word has no such typo (a letter past its letters, two equal letters to swap, a key with no such
// neighbour). Signs in the word are kept; the typo falls on its letters only.
std::optional<libkeyboard::keystrokes> with_typo(const libkeyboard::input_source& source,
                                                 const libkeyboard::keystrokes& keys,
                                                 const std::u16string& text,
                                                 const typo& made);

// A line with typos: the keys typed and the text they give on the line's layout, and for each of its
// words (runs of non-blank characters, see word_check.h) whether it holds a typo.
struct typo_line {
  typed_line typed;
  std::vector<bool> typo_in_token;
};

// Gives one typo, of a kind and at a place drawn at random, to about `rate` of the line's words of four or
// more letters. The draws depend only on `seed` and the line's text, so the same line is given the same keys
// wherever and whenever it is typed.
typo_line with_typos(const libkeyboard::input_source& source,
                     const typed_line& line,
                     double rate,
                     std::uint32_t seed);
