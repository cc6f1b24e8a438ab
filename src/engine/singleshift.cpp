#include <utility>

#include "engine/selection_conversion.h"
#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "kvt/layout/layout_classifier.h"
#include "os/keys.h"

namespace {

bool ends_with_line_or_field_break(const std::u16string& text) {
  return !text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u'\t');
}

}  // namespace

bool typing_engine::left_control_rule(const event_core::key_event& event) const {
  return shift_tap.state() == singleshift_state::switched && event.vk == os::vk_lcontrol;
}

std::optional<bool> typing_engine::steer_by_hand(const event_core::key_event& event,
                                                 const action_sink& sink) {
  shift_tap.advance(event, word_buffer.raw_down_keys);
  const bool double_shift =
      shift_tap.state() == singleshift_state::double_shift && app_kind != app_rules::game;
  const bool pause = !event.is_down() && event.vk == os::vk_pause;

  const auto next = next_input_source(word_buffer.current_source, word_buffer.layouts);
  if (!next)
    return true;

  if (singleshift_enabled && shift_tap.state() == singleshift_state::shift_tapped &&
      app_rules::singleshift_allowed(event.process_path)) {
    RequestSwitchOnSingleshift request;
    request.delay_ms = 0;
    sink(&request);
  }

  if (!double_shift && !pause)
    return std::nullopt;
  // A password is never retyped, nor copied for a conversion.
  if (password_field)
    return true;
  // With either flag set the machine is not at a tap, so no SingleShift switch came between: the word still
  // reads as it did before the request.
  const std::u16string current_text = word_buffer.word.reading(word_buffer.current_source);
  const std::u16string next_text = word_buffer.word.reading(next);
  return convert_manually(event, current_text, next_text, next, sink);
}

bool typing_engine::convert_manually(const event_core::key_event& event,
                                     const std::u16string& current_text,
                                     const std::u16string& next_text,
                                     const std::shared_ptr<libkeyboard::input_source>& next,
                                     const action_sink& sink) {
  if (ends_with_line_or_field_break(current_text)) {
    forget_after(forgetting_event::conversion_at_line_break);
    return true;
  }

  // The word is retyped only once the selection conversion's copy has found nothing selected: the application
  // may have selected text, or moved the caret with it, without a key or click the engine saw, and erasing
  // the word then would erase that selection. When something is selected, the selection is converted instead.
  change_selection_layout conversion;
  conversion.key_before = swallowed_key{event.vk, swallowed_key::resend::release};
  conversion.layouts = word_buffer.layouts;
  conversion.current = word_buffer.current_source;
  awaited_word.reset();
  if (!current_text.empty() && !next_text.empty()) {
    const auto current = word_buffer.current_source;
    awaited_word_conversion word;
    if (shift_tap.switched_before_tap()) {
      word.action.typed = next_text;
      word.action.replacement = current_text;
      word.action.from = word.action.to = current->hkl();
      word.layout = current;
    } else {
      word.action.typed = current_text;
      word.action.replacement = next_text;
      word.action.from = current->hkl();
      word.action.to = next->hkl();
      word.layout = next;
    }
    word.action.auto_fixed = fix_state.auto_fixed();
    awaited_word = std::move(word);
  }
  sink(&conversion);
  return false;
}

void typing_engine::on_nothing_selected(const action_sink& sink) {
  if (!awaited_word)
    return;
  const awaited_word_conversion word = std::exchange(awaited_word, std::nullopt).value();
  by_hand.converted_by_hand();
  sink(&word.action);
  // The layout the conversion leaves active reads the word's next keys, also over an earlier automatic
  // correction's target.
  switch_layout_to(word.layout);
  forget_after(forgetting_event::manual_conversion);
}

void typing_engine::undo_by_backspace(const event_core::key_event& event,
                                      const std::u16string& current_text,
                                      const std::shared_ptr<libkeyboard::input_source>& other,
                                      const language_pair& languages,
                                      LayoutClassifier& classifier,
                                      const action_sink& sink) {
  if (!event.is_down() || event.vk != os::vk_back || !other || !word_buffer.current_source)
    return;
  if (!current_text.empty() || !fix_state.auto_fixed() ||
      !classifier.should_learn(fix_state.last_fixed_text(), languages))
    return;
  by_hand.fix_erased_by_backspace();
  fix_state.fix_undone();
  const switch_layout_action back(word_buffer.current_source->hkl(), other->hkl());
  sink(&back);
  switch_layout_to(other);
}

void typing_engine::on_selection_converted(const selection_converted_event& event, const action_sink& sink) {
  awaited_word.reset();
  paste_selection_action paste;
  paste.from = event.from;
  paste.to = event.to;
  paste.key_state = event.key_state;
  sink(&paste);
}

void typing_engine::on_try_switch_on_singleshift(const action_sink& sink) {
  if (shift_tap.state() == singleshift_state::double_shift)
    return;
  const auto next = next_input_source(word_buffer.current_source, word_buffer.layouts);
  if (!next)
    return;
  switch_layout_action action(word_buffer.current_source->hkl(), next->hkl());
  sink(&action);
  switch_layout_to(next);
  context.enter(context_state::idle);
  shift_tap.layout_switched();
}
