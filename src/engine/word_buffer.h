#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/action_sink.h"
#include "engine/events.h"
#include "engine/typed_word.h"
#include "keyboard/keystroke.h"

namespace libkeyboard {
class input_source;
}

// The word being typed, kept as the physical keys that typed it (scan-code keystrokes) so that it can be read
// through any layout; beside it the key-state maps, the focused layout, the installed layouts, the words
// finished since the last line break or click, and the focus of the last key.
struct typing_context {
  using key_map = std::map<std::uint32_t, bool>;

  // Left- and right-hand modifier keys folded to their generic key; both Windows keys to VK_LWIN.
  static std::uint32_t fold_vk(std::uint32_t vk);

  // Applies an event: a key to the maps and the word, a click empties the word, a word end clears it.
  void update(const event_core::Event& event);
  // Before a key is applied: announces the end of the word when the key ends it.
  void check_word_end(const event_core::key_event& event, const action_sink& sink);
  // Forgets the presses of keys that the system no longer reports down.
  static void refresh_key_states(key_map& keys);

  static constexpr std::size_t kept_finished_words = 32;

  // The word's keystrokes read through the current layout; empty when there is none or a key has no
  // character.
  const std::u16string& current_text() const;

  key_map down_keys;
  key_map raw_down_keys;
  std::shared_ptr<libkeyboard::input_source> current_source;
  std::vector<std::shared_ptr<libkeyboard::input_source>> layouts;
  typed_word word;
  // Most recent last, at most `kept_finished_words` of them.
  std::deque<std::u16string> finished_words;
  // The last announced word end added the word's text to finished_words (a breaking key adds none).
  bool end_recorded = false;
  std::uint32_t last_pid = 0;
  event_core::window_set last_windows;

 private:
  void apply_key(const event_core::key_event& event);
  void apply_mouse(const event_core::mouse_event& event);
  void clear_word();
};

// '-' or white space: what ends a word when a character follows it.
bool is_word_delimiter(char16_t c);
bool ends_with_word_delimiter(const std::u16string& text);
// The first part of a hyphenated word, ended by its hyphen ("apt-" of "apt-get", "Wi-" of "Wi-Fi").
bool is_compound_part(const std::u16string& word);
// The word ends with a sentence's end sign (".", "!", "?", "…"), or holds a line break or a tab.
bool ends_sentence_or_line(const std::u16string& word);
bool is_control_char(char16_t c);
// A punctuation mark that ends a word: any but '-', '_' and '+', which are also written inside words.
bool is_end_punctuation(char16_t c);
// A quotation mark or an opening bracket: what may come before a word.
bool is_opening_mark(char16_t c);
// Where the word of a reading ends: before the white space at its end, and before a dash standing apart
// there ("Іца", - ").
std::size_t word_end_in(const std::u16string& reading);
// The marks around the word of a reading: quotation marks, opening brackets and full stops before its first
// other character, punctuation after its last (and before the white space at its end, and a dash standing
// apart there). An ellipsis among the opening marks is no letter in any reading.
struct word_marks {
  std::size_t opening = 0;
  std::size_t closing = 0;
  bool ellipsis = false;
};
word_marks marks_of(const std::u16string& reading);
// The reading as the word it holds, without its marks: its own opening marks (and the keys of an ellipsis
// the typed reading opens with), and at most `most.closing` end marks. The word of another reading of the
// same keys leaves out only end keys that are punctuation in the typed reading too, so that "light. " gives
// "light" against "дшпрею", "муж" keeps "ve;", and "...when" gives "when" against "црут". A reading of marks
// alone is given as it is, and so is one without marks.
std::u16string word_of_reading(const std::u16string& reading, const word_marks& most);
