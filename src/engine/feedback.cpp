#include <algorithm>
#include <string_view>
#include <utility>

#include "base/chars.h"
#include "engine/pair_choice.h"
#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "kvt/layout/layout_classifier.h"
#include "os/keys.h"

void typing_engine::on_toggle_smarttype(const toggle_smarttype_action& action) {
  if (action.auto_switching) {
    autoswitch_enabled = *action.auto_switching;
    context.enabled = *action.auto_switching;
  }
  if (action.singleshift)
    singleshift_enabled = *action.singleshift;
  if (turned_away())
    sentence.turn_away();
}

void typing_engine::on_mouse_event(const event_core::mouse_event& event) {
  if (event.action != event_core::key_down)
    return;
  forget_after(forgetting_event::click);
  left_focus.reset();
  carets.forget();
  field_hint = true;
}

void typing_engine::on_fix_performed(const fix_mistyped_layout_action& action) {
  ++fixes_performed;
  const auto to = libkeyboard::get_input_source(action.to);
  sentence.fix_performed(action, to, to ? word_buffer.word.reading(to) : std::u16string());
  if (action.kind == fix_mistyped_layout_action::decided_on_word) {
    forget_after(forgetting_event::word_fixed);
    fix_state.fixed(action.replacement);
  } else if (action.kind == fix_mistyped_layout_action::decided_from_context) {
    fix_state.fixed_from_context();
  }
  switch_layout_to(to);
}

void typing_engine::on_word_finished(const LayoutClassifier& classifier) {
  const bool recorded = word_buffer.end_recorded && !word_buffer.finished_words.empty();
  const std::u16string* last = recorded ? &word_buffer.finished_words.back() : nullptr;
  sentence_memory::finished_word word;
  word.waits_for_phrase = phrase.word_ends(last, word_buffer.end_recorded);
  word.text = last;
  word.ended_by_break = !word_buffer.end_recorded;
  // A key with no text of its own ends the word being typed without adding it to the finished ones: that
  // word, when the screen shows any of it, is the one before the key.
  if (!word_buffer.end_recorded && !trim_spaces(finished_shown_text).empty())
    word.word_before = &finished_shown_text;
  else if (!word_buffer.finished_words.empty())
    word.word_before = &word_buffer.finished_words.back();
  word.other_text = finished_other_text;
  word.layout = word_buffer.current_source;
  word.pair = pair;
  word.fixed = fix_state.auto_fixed();
  word.phrase = phrase.text();
  sentence.word_finished(word, classifier);
  phrase.word_taken(last);
  forget_after(forgetting_event::word_end);
}

void typing_engine::check_learning(LayoutClassifier& classifier) {
  if (!by_hand.converted() || !autoswitch_enabled || excluded)
    return;
  const auto& current = word_buffer.current_source;
  const auto& other = pair.first == current ? pair.second : pair.first;
  if (!current || !other)
    return;
  const std::u16string& current_text = word_buffer.word.reading(current);
  const std::u16string& other_text = word_buffer.word.reading(other);
  const std::u16string& last_fixed_text = fix_state.last_fixed_text();
  if (last_fixed_text.empty() || trim_spaces(last_fixed_text) != trim_spaces(other_text))
    return;
  learn_request request;
  request.immediate = by_hand.by_backspace();
  const word_marks typed_marks = marks_of(current_text);
  request.rejected = rendered_word{other->language(), word_of_reading(other_text, typed_marks)};
  request.kept = rendered_word{current->language(), word_of_reading(current_text, typed_marks)};
  classifier.learn(std::move(request));
}

void typing_engine::finish_context_capture(const event_core::Event& event, const action_sink& sink) {
  // A capture cut short (automatic switching turned off, a click into an excluded window) waits for no copy:
  // its letter goes out at once.
  if (!captured_keys.empty() &&
      (context.state == context_state::disabled || context.state == context_state::idle)) {
    const event_core::context::restore_cursor_action restore(std::exchange(captured_keys, {}), false);
    sink(&restore);
    return;
  }
  const auto* clipboard = event_core::exact<event_core::context::clipboard_changed_event>(&event);
  const auto* timeout = event_core::exact<event_core::context::copy_context_timeout>(&event);
  if (!clipboard && !timeout)
    return;
  if (timeout && context.state != context_state::context_captured &&
      context.state != context_state::no_context)
    return;
  const event_core::context::foreground_layout layout =
      clipboard ? clipboard->foreground : timeout->foreground;
  const libkeyboard::input_source_ptr foreground = layout ? libkeyboard::get_input_source(*layout) : nullptr;
  if (clipboard && context.state == context_state::context_captured) {
    libkeyboard::input_source_ptr target = unique_layout_for_text(clipboard->text, {pair.first, pair.second});
    if (!target)
      target = foreground;
    event_core::context::restore_cursor_action restore(std::exchange(captured_keys, {}), true);
    restore.caret_before_selection = context.caret_before_selection;
    restore.from = foreground;
    restore.to = target;
    sink(&restore);
  } else if (timeout || context.state == context_state::no_context) {
    // A context copy that timed out leaves the character before the cursor selected by its Shift+Left: the
    // selection is undone first, so the held-back keys do not overwrite it. Keys are held back only while a
    // copy runs, so a late timeout of an earlier, finished capture finds none and moves nothing.
    const bool select_back = timeout && context.state == context_state::no_context && !captured_keys.empty();
    event_core::context::restore_cursor_action restore(std::exchange(captured_keys, {}), select_back);
    restore.caret_before_selection = context.caret_before_selection;
    sink(&restore);
  }
}

// The letter that begins a context capture is held back until the capture ends; the keys after it are held
// behind it before they reach the engine (hooks::held_keys::hold_behind_engine).
void typing_engine::record_captured_key(const event_core::Event& event, bool& result) {
  const auto* key = event_core::exact<event_core::key_event>(&event);
  if (!key || !word_buffer.current_source || !captured_keys.empty())
    return;
  if (context.state != context_state::checking_selection && context.state != context_state::copying_context)
    return;
  if (!key->is_down() || (key->vk >= os::vk_left && key->vk <= os::vk_down))
    return;
  const libkeyboard::keystroke stroke = key->vk_keystroke();
  if (!word_buffer.current_source->char_for_vk(stroke))
    return;
  captured_keys.push_back(*key);
  result = false;
}
