#include "mixed_keys.h"

#include "base/chars.h"
#include "sentence_keys.h"
#include "word_check.h"

namespace {

constexpr std::uint16_t space_scan = 0x39;

script script_of_letter(char16_t c) {
  return is_latin_letter(c) ? script::latin : script::cyrillic;
}

// The script of each character of a word: of a letter its own, of a sign that of the letter before it, or
// of the word's first letter before that, or `before` in a word without letters.
std::vector<script> scripts_of(const std::u16string& word, script before) {
  script current = before;
  for (const char16_t c : word)
    if (base::is_letter(c)) {
      current = script_of_letter(c);
      break;
    }
  std::vector<script> scripts;
  for (const char16_t c : word) {
    if (base::is_letter(c))
      current = script_of_letter(c);
    scripts.push_back(current);
  }
  return scripts;
}

}  // namespace

bool is_latin_letter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::optional<mixed_line> mixed_keys_for_line(const libkeyboard::input_source& cyrillic,
                                              const libkeyboard::input_source& latin,
                                              const std::u16string& line) {
  mixed_line typed;
  script before = script::cyrillic;
  for (const std::u16string& word : tokens_of(line)) {
    if (!typed.runs.empty()) {
      typed.text += u' ';
      typed.runs.push_back({script::any, {{space_scan, 0, 0}}});
    }
    const std::vector<script> scripts = scripts_of(word, before);
    for (std::size_t start = 0; start < word.size();) {
      std::size_t end = start;
      while (end < word.size() && scripts[end] == scripts[start])
        ++end;
      const auto& layout = scripts[start] == script::latin ? latin : cyrillic;
      const auto run = keys_for_line(layout, word.substr(start, end - start));
      if (!run)
        return std::nullopt;
      typed.text += run->text;
      typed.runs.push_back({scripts[start], run->keys});
      before = scripts[start];
      start = end;
    }
  }
  if (typed.runs.empty())
    return std::nullopt;
  return typed;
}
