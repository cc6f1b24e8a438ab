#pragma once

#include <optional>
#include <string>

#include "keyboard/input_source.h"

// A line of text as a user types it on one layout: the keys and the text they give.
struct typed_line {
  std::u16string text;  // the line as typed: blanks made single spaces, typographic marks the layout lacks
                        // given as the plain marks it has
  libkeyboard::keystrokes keys;  // scan codes, with Shift where needed
};

// The keys of the line on the layout `source`. Every run of blanks is one space, and the ends are trimmed;
// a dash, quotation mark, apostrophe or ellipsis the layout has no key for is typed as the plain one it has
// (an en dash as "-", a guillemet as '"', "…" as "..."). Empty when the line is blank or holds a character
// the layout cannot type with at most Shift held and without a dead key.
std::optional<typed_line> keys_for_line(const libkeyboard::input_source& source, const std::u16string& line);

// The text the keys give on another layout, key by key (a key that gives nothing there is left out).
std::u16string text_on(const libkeyboard::input_source& source, const libkeyboard::keystrokes& keys);

// The line as chat is typed: in small letters, without punctuation; an apostrophe or a hyphen between two
// letters stays, as part of its word ("don't", "кто-то").
std::u16string chat_line(const std::u16string& line);
