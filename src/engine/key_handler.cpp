#include <utility>

#include "engine/pair_choice.h"
#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "kvt/layout/layout_classifier.h"
#include "os/keys.h"

namespace {

// No word of the languages has this many keys. A longer run (a key held down, text without spaces) is not
// judged automatically, so that its keys cost no more than those of a word; converting it by hand still
// converts all of it.
constexpr std::size_t longest_judged_run = 64;

}  // namespace

// The key handler: the Shift-tap steps (SingleShift, manual conversion) first, then the automatic
// correction decision on the word typed so far.
bool typing_engine::on_key_event(const event_core::key_event& event,
                                 LayoutClassifier& classifier,
                                 const action_sink& sink) {
  if (left_control_rule(event))
    return true;
  update_field_hint(event);
  if (const auto answer = steer_by_hand(event, sink))
    return *answer;
  // Backspace in an empty word erases the words before it: those held to be retyped are no longer what the
  // screen shows.
  if (event.vk == os::vk_back)
    sentence.erased_in_word();
  if (event.vk == os::vk_back && word_buffer.word.empty())
    forget_after(forgetting_event::erase_into_earlier_words);
  // Words typed while the engine is turned away were never judged: no later fix takes them along, and a word
  // begun then is left as typed to its end.
  if (word_buffer.word.empty())
    fix_state.note_typed_away(false);
  else if (std::exchange(rest_left_as_typed, false))
    fix_state.note_typed_away(true);
  if (turned_away()) {
    forget_after(forgetting_event::turn_away);
    fix_state.note_typed_away(!word_buffer.word.empty());
    return true;
  }
  if (fix_state.typed_away())
    return true;
  if (!take_language_pair(classifier) || word_buffer.word.size() > longest_judged_run)
    return true;
  const word_readings word = read_word();
  track_corrected_word(event, word);
  undo_by_backspace(event, word.current_text, word.other, language_pair{word.lang1, word.lang2}, classifier,
                    sink);
  // A decision is asked by a key that types a character: on the press of Enter or Tab, which has not reached
  // the application, and on the release of any other key but Backspace.
  decision_key key;
  key.vk = event.vk;
  key.down = event.is_down();
  key.field_key = event.vk == os::vk_return || event.vk == os::vk_tab;
  key.tab = event.vk == os::vk_tab;
  const bool trigger = key.down ? key.field_key : !key.field_key;
  if (!word.current->char_for_scan(event.scan_keystroke()) || event.vk == os::vk_back || !trigger)
    return true;
  return decide_correction(key, word, classifier, sink);
}

void typing_engine::update_field_hint(const event_core::key_event& event) {
  if (event.is_down())
    return;
  switch (event.vk) {
    case os::vk_tab:
      field_hint = true;
      break;
    case os::vk_return:
    case os::vk_space:
    case os::vk_left:
    case os::vk_up:
    case os::vk_right:
    case os::vk_down:
      field_hint = false;
      break;
    default:
      break;
  }
}

bool typing_engine::take_language_pair(LayoutClassifier& classifier) {
  const auto service = get_layout_service();
  const auto installed = [&](const libkeyboard::input_source_ptr& source) {
    return source && service->has_layout(source->hkl());
  };
  if (!installed(pair.first) || !installed(pair.second))
    pair = choose_language_pair(classifier.language_pairs());
  if (switched_to && switched_to != word_buffer.current_source)
    word_buffer.current_source = switched_to;
  const auto& current = word_buffer.current_source;
  if (!installed(pair.first) || !installed(pair.second) ||
      (current != pair.first && current != pair.second)) {
    forget_after(forgetting_event::no_language_pair);
    context.enabled = false;
    return false;
  }
  context.enabled = true;
  return true;
}

word_readings typing_engine::read_word() const {
  word_readings word;
  word.current = word_buffer.current_source;
  word.first = pair.first;
  word.second = pair.second;
  word.other = pair.first == word.current ? pair.second : pair.first;
  word.current_text = word_buffer.word.reading(word.current);
  word.other_text = word_buffer.word.reading(word.other);
  word.lang1 = word.first->language();
  word.lang2 = word.second->language();
  return word;
}

void typing_engine::track_corrected_word(const event_core::key_event& event, const word_readings& word) {
  if (fix_state.auto_fixed() && !by_hand.converted() && event.vk != os::vk_back)
    fix_state.fixed_word_grew(word.current_text);
}
