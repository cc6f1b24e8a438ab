/*
 * Drives the engine's memory through one event at a time. process_event refreshes the installed
 * layouts and lets the watchdog and focus tracking see the event. It reads a Ctrl+Z take-back and
 * a word end before the word buffer applies the key, then dispatches by exact type in
 * handle_event, gives the context machine its predicates and settles any held key. The order
 * matters: fix_undone_by and note_finished_word read the word before update changes or clears it.
 */
#include "engine/typing_engine.h"

#include "base/chars.h"
#include "engine/selection_conversion.h"
#include "keyboard/input_source.h"

bool typing_engine::process_event(const event_core::Event* event,
                                  LayoutClassifier& classifier,
                                  action_sink sink) {
  // Taken from the layout service on every event, so the buffer's list follows layouts added or
  // removed meanwhile.
  word_buffer.layouts = get_layout_service()->get_layouts();
  if (const auto* changed = event_core::exact<event_core::hooks::active_app_changed>(event)) {
    watchdog.check(*changed, sink);
    leave_focus();
  }
  watchdog.observe(*event);
  std::optional<undone_fix> undone;
  if (const auto* key = event_core::exact<event_core::key_event>(event)) {
    note_focus(*key);
    // When caret memory reports that this Backspace erased nothing, the parts the forget table
    // names for that case are dropped before the key reaches the word.
    if (carets.backspace_erased_nothing(*key))
      forget_after(forgetting_event::nothing_erased);
    // Read before check_word_end and update touch the word, since a take-back needs the word still
    // non-empty.
    undone = fix_undone_by(*key);
    word_buffer.check_word_end(*key, sink);
  } else if (event_core::exact<event_core::typing::word_finished_event>(event)) {
    // Both run while the word still holds its keys; update below clears it for this event.
    check_learning(classifier);
    note_finished_word();
  }
  word_buffer.update(*event);
  if (undone)
    take_back_fix(*undone, sink);
  if (const auto kind = app_rules::classify_app(*event))
    app_kind = *kind;
  bool result = handle_event(*event, classifier, sink);
  // Called after handle_event, so the context machine sees the disabled or idle state the handler
  // settled for this event.
  context.on_event(
      *event, [this](std::uint32_t vk) { return is_key_down(vk); }, [this] { return word_is_empty(); },
      [this](std::uint32_t vk) { return key_types_text(vk); }, sink);
  finish_context_capture(*event, sink);
  // Takes the answer by reference and may change it, so it runs last.
  record_captured_key(*event, result);
  return result;
}

bool typing_engine::may_hold_keys_back() const {
  return context.state == context_state::cursor_moved || context.state == context_state::checking_selection ||
         context.state == context_state::copying_context;
}

bool typing_engine::handle_event(const event_core::Event& event,
                                 LayoutClassifier& classifier,
                                 const action_sink& sink) {
  if (const auto* key = event_core::exact<event_core::key_event>(&event))
    password_field = key->password_field;
  // Recomputed on every event from the last application verdict, which stays until classify_app
  // gives a new one.
  excluded = app_kind == app_rules::game || app_kind == app_rules::excluded;
  if (excluded || password_field)
    context.enter(context_state::disabled);
  else if (context.state == context_state::disabled)
    context.enter(context_state::idle);

  // The last word's conversion waits only while the user does nothing else.
  if (event_core::exact<event_core::key_event>(&event) ||
      event_core::exact<event_core::mouse_event>(&event) ||
      event_core::exact<event_core::hooks::active_app_changed>(&event))
    awaited_word.reset();
  // Only the key handler can swallow; every other event answers true.
  bool result = true;
  if (const auto* toggle = event_core::exact<toggle_smarttype_action>(&event))
    on_toggle_smarttype(*toggle);
  else if (const auto* mouse = event_core::exact<event_core::mouse_event>(&event))
    on_mouse_event(*mouse);
  else if (const auto* key = event_core::exact<event_core::key_event>(&event))
    result = on_key_event(*key, classifier, sink);
  else if (const auto* fix = event_core::exact<fix_mistyped_layout_action>(&event))
    on_fix_performed(*fix);
  else if (event_core::exact<event_core::typing::word_finished_event>(&event))
    on_word_finished(classifier);
  else if (event_core::exact<TrySwitchOnSingleshift>(&event))
    on_try_switch_on_singleshift(sink);
  else if (const auto* converted = event_core::exact<selection_converted_event>(&event))
    on_selection_converted(*converted, sink);
  else if (event_core::exact<nothing_selected_event>(&event))
    on_nothing_selected(sink);

  // Checked after the handler, so a change of autoswitch_enabled made while handling this event
  // reaches the context machine at once.
  if (!autoswitch_enabled)
    context.enter(context_state::disabled);
  else if (context.state == context_state::disabled)
    context.enter(context_state::idle);
  return result;
}

// The two readings of the word that ends, read before the word is cleared.
void typing_engine::note_finished_word() {
  const auto& current = word_buffer.current_source;
  // Whenever current is not pair.first, other is pair.first, including when current is neither of
  // the pair.
  const auto& other = current == pair.first ? pair.second : pair.first;
  finished_shown_text = current ? word_buffer.word.reading(current) : std::u16string();
  finished_other_text = other ? word_buffer.word.reading(other) : std::u16string();
}

// Each part is tested by its bit in the set. With both sentence bits set, only turn_away runs.
void typing_engine::forget_after(forgetting_event event) {
  const memory_part::set parts = forgotten_after(event);
  const auto forgets = [parts](memory_part::set part) { return (parts & part) != 0; };
  if (forgets(memory_part::word)) {
    word_buffer.word.clear();
    rest_left_as_typed = false;
  }
  if (forgets(memory_part::finished_words))
    word_buffer.finished_words.clear();
  if (forgets(memory_part::phrase))
    phrase.forget();
  if (forgets(memory_part::phrase_collecting))
    phrase.stop_collecting();
  if (forgets(memory_part::fix_state))
    fix_state.forget();
  if (forgets(memory_part::hand_correction))
    by_hand.forget();
  if (forgets(memory_part::switched_layout))
    switched_to.reset();
  if (forgets(memory_part::shift_tap))
    shift_tap.forget();
  if (forgets(memory_part::context_capture))
    context.forget();
  if (forgets(memory_part::context_text))
    context.drop_text();
  if (forgets(memory_part::sentence_unjudged))
    sentence.turn_away();
  else if (forgets(memory_part::sentence))
    sentence.forget();
}

// switched_to is kept beside current_source because later keys' updates overwrite current_source
// with the layout the system reports.
void typing_engine::switch_layout_to(const libkeyboard::input_source_ptr& layout) {
  word_buffer.current_source = layout;
  switched_to = layout;
}

bool typing_engine::is_key_down(std::uint32_t vk) const {
  // The map holds folded codes, so either Shift key is found under the generic one; a key never
  // seen counts as up.
  const auto it = word_buffer.down_keys.find(vk);
  return it != word_buffer.down_keys.end() && it->second;
}

bool typing_engine::word_is_empty() const {
  return word_buffer.current_text().empty();
}

bool typing_engine::key_types_text(std::uint32_t vk) const {
  if (!word_buffer.current_source)
    return false;
  // Only the code is set, and the character comes from the current layout; there is none without a
  // layout.
  libkeyboard::keystroke key;
  key.code = vk;
  const auto c = word_buffer.current_source->char_for_vk(key);
  return c && (base::is_letter(*c) || base::is_digit(*c) || base::is_punct(*c));
}

std::shared_ptr<libkeyboard::input_source> next_input_source(
    const std::shared_ptr<libkeyboard::input_source>& source,
    const std::vector<std::shared_ptr<libkeyboard::input_source>>& layouts) {
  // Layouts are matched by pointer identity. With [A, B, C] and source C at 2, (2 + 1) % 3 gives
  // A; an empty list gives nullptr.
  for (std::size_t i = 0; i < layouts.size(); ++i)
    if (layouts[i] == source)
      return layouts[(i + 1) % layouts.size()];
  return nullptr;
}

bool has_letter(const std::u16string& text) {
  for (const char16_t c : text)
    if (base::is_letter(c))
      return true;
  return false;
}
