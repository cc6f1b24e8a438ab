/*
 * Counts how the program treats each word when it is typed on the other language's layout and
 * again on its own, both into one editor whose text keeps growing. type_word sets the layout,
 * types the word and a space, and reads back the text and layout. Only the end of the text is
 * compared, so earlier words do not affect a word's count.
 */
#include "through_program.h"

#include "keyboard/input_source.h"
#include "program_desktop.h"

namespace {

constexpr std::uint16_t space_scan = 0x39;
// The editor is emptied when its text grows past this, so that reading it stays cheap.
constexpr std::size_t longest_field = 4000;

bool ends_with(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Types the word and a space with `active` the editor's layout; gives the text and the layout after it.
std::pair<std::u16string, os::hkl> type_word(program_desktop& desktop,
                                             libkeyboard::keystrokes keys,
                                             os::hkl active) {
  if (desktop.text().size() > longest_field)
    desktop.start_over(active);
  desktop.set_layout(active);
  keys.push_back({space_scan, 0, 0});
  desktop.type(keys);
  return {desktop.text(), desktop.layout()};
}

}  // namespace

program_counts type_through_program(const std::vector<libkeyboard::keystrokes>& words,
                                    const std::vector<std::u16string>& texts,
                                    const std::string& lang,
                                    const std::string& other) {
  const os::hkl own_layout = layout_of(lang);
  const os::hkl other_layout = layout_of(other);
  program_desktop desktop(own_layout, other_layout);
  const auto other_source = libkeyboard::get_input_source(other_layout);

  program_counts counts;
  desktop.run([&] {
    for (std::size_t i = 0; i < words.size(); ++i) {
      // texts must have at least as many entries as words, since texts[i] is read for every word.
      const std::u16string meant = texts[i] + u" ";
      const std::u16string mistyped = other_source->text_for_scans(words[i]) + u" ";
      const auto [wrong_text, wrong_layout] = type_word(desktop, words[i], other_layout);
      // A wrong-layout word counts as corrected if the text ends in the meant word. It counts as
      // undecided only if the layout stayed the same and the mistyped text is there; otherwise it
      // is counted as neither.
      if (ends_with(wrong_text, meant))
        ++counts.corrected;
      else if (wrong_layout == other_layout && ends_with(wrong_text, mistyped))
        ++counts.undecided;
      const auto [right_text, right_layout] = type_word(desktop, words[i], own_layout);
      // A switched layout counts as a wrong change even when the text is right.
      if (right_layout != own_layout || !ends_with(right_text, meant))
        ++counts.wrongly;
    }
  });
  return counts;
}
