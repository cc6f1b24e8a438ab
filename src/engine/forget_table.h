#pragma once

#include <cstdint>

// The parts of the typing engine's memory that an event can make it forget.
namespace memory_part {
using set = std::uint32_t;
// The keys of the word being typed.
constexpr set word = 1u << 0;
// The words finished since the last line break or click.
constexpr set finished_words = 1u << 1;
// The words waiting for the phrase rule.
constexpr set phrase = 1u << 2;
// Only the phrase's collecting: the words it holds stay.
constexpr set phrase_collecting = 1u << 3;
// What the engine's own fixes did to the word (word_fix_state).
constexpr set fix_state = 1u << 4;
// The user's own correction of the word (hand_correction).
constexpr set hand_correction = 1u << 5;
// The layout the engine's own input switched to, which reads the word's next keys.
constexpr set switched_layout = 1u << 6;
// The Shift-tap machine's tap under way.
constexpr set shift_tap = 1u << 7;
// The text the context machine captured before the cursor.
constexpr set context_text = 1u << 8;
// The context machine's finished capture, its text with it.
constexpr set context_capture = 1u << 9;
// What the engine remembers of the sentence.
constexpr set sentence = 1u << 10;
// The sentence, and the word being typed when it ends: it was not judged.
constexpr set sentence_unjudged = 1u << 11;
}  // namespace memory_part

// The events after which the engine forgets part of its memory.
enum class forgetting_event : std::uint8_t {
  // A mouse button pressed: the caret may be anywhere.
  click,
  // A key in another window or process, or another application in front.
  focus_change,
  // The word being typed ended.
  word_end,
  // A Backspace left the caret where it was: it erased nothing, and the text before the caret is not what
  // the engine remembers (a chat's field that Enter sent and emptied).
  nothing_erased,
  // Backspace with no word being typed erases the words before it.
  erase_into_earlier_words,
  // A double Shift or Pause retyped the word being typed in the next layout.
  manual_conversion,
  // A double Shift or Pause after a line break or tab, which converts nothing.
  conversion_at_line_break,
  // A key while the engine is turned away (switched off, an excluded window, a password field).
  turn_away,
  // A switch toggled while the engine is turned away: switching automatic correction off among them.
  switch_off,
  // A fix decided on the word came back performed.
  word_fixed,
  // The keys' layout is none of the language pair's, or one of the pair is gone.
  no_language_pair,
};

// Which parts each event makes the engine forget.
constexpr memory_part::set forgotten_after(forgetting_event event) {
  using namespace memory_part;
  switch (event) {
    case forgetting_event::click:
      return word | finished_words | phrase | fix_state | hand_correction | switched_layout | shift_tap |
             sentence;
    case forgetting_event::focus_change:
      return word | finished_words | phrase | fix_state | hand_correction | switched_layout |
             context_capture | sentence;
    case forgetting_event::word_end:
      return word | fix_state | hand_correction | switched_layout | context_text;
    case forgetting_event::nothing_erased:
      return word | finished_words | phrase | fix_state | hand_correction | switched_layout | sentence;
    case forgetting_event::erase_into_earlier_words:
      return phrase | sentence;
    case forgetting_event::manual_conversion:
      return phrase | shift_tap | sentence;
    case forgetting_event::conversion_at_line_break:
      return word | phrase_collecting;
    case forgetting_event::turn_away:
      return fix_state | switched_layout | sentence_unjudged;
    case forgetting_event::switch_off:
      return sentence_unjudged;
    case forgetting_event::word_fixed:
      return hand_correction | context_text;
    case forgetting_event::no_language_pair:
      return fix_state | switched_layout;
  }
  return 0;
}
