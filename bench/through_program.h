#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "keyboard/keystroke.h"

// The words of a running text typed through the whole program on the simulated desktop: each word once in
// the layout of the other language and once in its own, into one editor, as a user would type it.
struct program_counts {
  std::size_t corrected = 0;  // typed in the other layout, on screen in its own at the end
  std::size_t wrongly = 0;    // typed in its own layout, changed or switched
  std::size_t undecided = 0;  // typed in the other layout, left as typed
};

// `words` are the words' keys (scan codes with Shift as needed) in the text's language `lang`, whose pair
// member is `other`; `texts` are the words as they read in `lang`. The program loads the model beside this
// executable.
program_counts type_through_program(const std::vector<libkeyboard::keystrokes>& words,
                                    const std::vector<std::u16string>& texts,
                                    const std::string& lang,
                                    const std::string& other);
