#pragma once

#include <memory>
#include <string>

#include "keyboard/input_source.h"

// The word of one correction decision read through the layouts of the language pair: the current layout and
// the pair's other member, the pair's first and second layouts, and their languages.
struct word_readings {
  std::shared_ptr<libkeyboard::input_source> current;
  std::shared_ptr<libkeyboard::input_source> other;
  std::shared_ptr<libkeyboard::input_source> first;
  std::shared_ptr<libkeyboard::input_source> second;
  std::u16string current_text;
  std::u16string other_text;
  std::string lang1;
  std::string lang2;

  const std::u16string& first_text() const { return first == current ? current_text : other_text; }
  const std::u16string& second_text() const { return second == current ? current_text : other_text; }
};
