#pragma once

#include "keyboard/input_source.h"

// The keys next to `key` on the grid of the three letter rows that type a letter on the layout `source`,
// with the same Shift: left, right, the two above, the two below. A typist who misses a key hits one of
// these.
libkeyboard::keystrokes neighbour_keys(const libkeyboard::input_source& source,
                                       const libkeyboard::keystroke& key);
