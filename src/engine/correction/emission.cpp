#include "engine/typing_engine.h"
#include "keyboard/input_source.h"

namespace {

// The last keystroke of the word is a dead key in the layout: its character is not on the screen yet.
bool ends_with_dead_key(const libkeyboard::keystrokes& word, const libkeyboard::input_source& layout) {
  if (word.empty())
    return false;
  const auto vk = layout.vk_for_scan(word.back());
  return vk && layout.is_dead_key(*vk);
}

// A key-down of Enter or Tab has not reached the application: its character is dropped from both readings.
void drop_field_key(const decision_key& key, std::u16string& from_text, std::u16string& to_text) {
  if (key.down && !from_text.empty() && !to_text.empty()) {
    from_text.pop_back();
    to_text.pop_back();
  }
}

// The key the fix swallows goes to the application after the corrected text: an Enter or Tab that had not
// reached it, or the release of a key whose press it saw.
swallowed_key key_sent_after(const decision_key& key) {
  if (!key.down)
    return {key.vk, swallowed_key::resend::release};
  return {key.vk, key.field_key ? swallowed_key::resend::press_and_release : swallowed_key::resend::nothing};
}

}  // namespace

void typing_engine::take_decision_memory(const pending_fix& fix) {
  phrase.take_decision(fix.phrase);
  fix_state.decisions_over(fix.word_done);
  if (fix.keeps_phrase)
    sentence.phrase_kept_as_typed();
}

bool typing_engine::emit_fix(const decision_key& key, const pending_fix& fix, const action_sink& sink) {
  if (!fix.retypes)
    return true;
  std::u16string typed = fix.from_text;
  std::u16string replacement = fix.to_text;
  drop_field_key(key, typed, replacement);
  std::u16string translated_phrase;
  const bool with_phrase = !phrase.text().empty() && !fix.sentence_start;
  if (fix.sentence_start) {
    typed = fix.sentence_start->shown + typed;
    replacement = fix.sentence_start->replacement + replacement;
  }
  if (with_phrase) {
    translated_phrase = fix.to->translate_text_from(phrase.text(), fix.from);
    typed = phrase.text() + typed;
    replacement = translated_phrase + replacement;
  }
  const std::u16string& lead = sentence.lead();
  if (fix.with_lead && !fix.sentence_start) {
    typed = lead + typed;
    replacement = fix.to->translate_text_from(lead, fix.from) + replacement;
  }
  if (!typed.empty() && ends_with_dead_key(word_buffer.word.keys(), *fix.from))
    typed.pop_back();

  fix_mistyped_layout_action action(typed, replacement, fix.from->hkl(), fix.to->hkl());
  action.phrase = with_phrase || fix.with_lead || fix.sentence_start.has_value();
  if (key.down && key.field_key)
    action.key_after = key_sent_after(key);
  if (!send_fix(action, sink))
    return true;
  if (with_phrase)
    phrase.retyped(translated_phrase);
  return action.key_after.what == swallowed_key::resend::nothing;
}

bool typing_engine::apply_context_rule(const decision_key& key,
                                       const word_readings& word,
                                       const action_sink& sink) {
  std::u16string from_text = word.current_text;
  std::u16string to_text = word.other_text;
  drop_field_key(key, from_text, to_text);
  if (!from_text.empty() && ends_with_dead_key(word_buffer.word.keys(), *word.current))
    from_text.pop_back();
  fix_mistyped_layout_action action(from_text, to_text, word.current->hkl(), word.other->hkl());
  action.kind = fix_mistyped_layout_action::decided_from_context;
  action.key_after = key_sent_after(key);
  return !send_fix(action, sink);
}

bool typing_engine::send_fix(const fix_mistyped_layout_action& action, const action_sink& sink) {
  const std::uint64_t before = fixes_performed;
  sink(&action);
  return fixes_performed != before;
}
