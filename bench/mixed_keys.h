#pragma once

#include <optional>
#include <string>
#include <vector>

#include "keyboard/input_source.h"

// The script a run of a mixed-script line is typed in; a space is typed in whichever layout is active.
enum class script { any, cyrillic, latin };

// A part of a line typed on one layout: a word, the part of a word in one script, or the space between
// words.
struct script_run {
  ::script script = script::any;
  libkeyboard::keystrokes keys;
};

// A line of Cyrillic text with words of Latin letters in it, as a user types it: each word, or each part of a
// word in one script ("Python-скрипт"), on the keys of its script's layout. Signs before a word's first
// letter go with that letter's script, signs after a letter with the letter's; a word without letters goes
// with the script before it (Cyrillic at the line's start).
struct mixed_line {
  std::u16string text;  // as keys_for_line gives each run: blanks single spaces, stand-ins for marks
  std::vector<script_run> runs;
};

// Empty when the line is blank or a run holds a character its layout cannot type (see keys_for_line).
std::optional<mixed_line> mixed_keys_for_line(const libkeyboard::input_source& cyrillic,
                                              const libkeyboard::input_source& latin,
                                              const std::u16string& line);

// A letter of the Latin alphabet (the basic Latin letters, which the English layout types).
bool is_latin_letter(char16_t c);
