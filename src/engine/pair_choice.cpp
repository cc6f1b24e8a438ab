#include "engine/pair_choice.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/word_buffer.h"
#include "kvt/layout/layout_classifier.h"

layout_pair choose_language_pair(const std::set<std::string>& language_pairs) {
  const std::vector<libkeyboard::input_source_ptr> layouts = get_layout_service()->get_layouts();
  std::vector<layout_pair> candidates;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    for (std::size_t j = i; j < layouts.size(); ++j) {
      const std::string a = layouts[i]->language();
      const std::string b = layouts[j]->language();
      if (language_pairs.count(a + "-" + b) || language_pairs.count(b + "-" + a))
        candidates.push_back(layout_pair{layouts[i], layouts[j]});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), layout_pair_less);
  return candidates.empty() ? layout_pair{} : candidates.front();
}

std::u16string trim_spaces(const std::u16string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && base::is_space(text[begin]))
    ++begin;
  while (end > begin && base::is_space(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

std::vector<libkeyboard::input_source_ptr> layouts_that_can_type(
    const std::u16string& text,
    const std::vector<libkeyboard::input_source_ptr>& layouts) {
  std::vector<libkeyboard::input_source_ptr> able;
  const std::u16string trimmed = trim_spaces(text);
  if (trimmed.empty())
    return able;
  for (const auto& layout : layouts)
    if (layout && !layout->scans_for_text(trimmed).empty())
      able.push_back(layout);
  return able;
}

libkeyboard::input_source_ptr unique_layout_for_text(
    const std::u16string& text,
    const std::vector<libkeyboard::input_source_ptr>& layouts) {
  const auto able = layouts_that_can_type(text, layouts);
  return able.size() == 1 ? able.front() : nullptr;
}

bool is_upper_letter(char16_t unit) {
  return base::is_letter(unit) && base::is_upper(unit);
}

bool is_lower_letter(char16_t unit) {
  return base::is_letter(unit) && !base::is_upper(unit);
}

std::u16string fix_initial_capitals(const std::u16string& text,
                                    const language_pair& pair,
                                    const LayoutClassifier& classifier) {
  if (text.size() < 3 || !is_upper_letter(text[0]) || !is_upper_letter(text[1]) || !is_lower_letter(text[2]))
    return text;
  std::u16string fixed = text.substr(0, 1);
  for (std::size_t i = 1; i < text.size(); ++i)
    fixed += base::to_lower(text[i]);
  // The words without the signs after them: "MHz," is known as "MHz".
  const word_marks marks = marks_of(text);
  if (!classifier.has_whole_word(trim_spaces(word_of_reading(fixed, marks)), pair, false))
    return text;
  std::int64_t sum = 0;
  for (const dictionary_match& m : classifier.match(trim_spaces(word_of_reading(text, marks)), pair, true)) {
    if (!m.exact)
      continue;
    if (m.decisive || m.score == 0)
      return text;
    sum += m.score;
  }
  return sum > 0 ? text : fixed;
}
