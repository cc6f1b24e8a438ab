/*
 * Runs the context capture machine. From idle, a plain cursor key or a click moves it to
 * cursor_moved, and the next key that types text starts a selection check. An empty answer or a
 * timeout starts a copy of the character before the caret. Its answer or its timeout ends in
 * context_captured or no_context, and each end sends the saved clipboard back. Every event first
 * passes the late-copy watch, then the exclusion rules that can disable the machine, then a
 * dispatch by exact event type. late_copies learns of each copy sent, answered and restored.
 */
#include "engine/context_tracker.h"

#include "engine/actions.h"
#include "engine/app_rules.h"
#include "os/keys.h"

namespace {

// The start menu's search box of Explorer, where a copy would disturb the search.
bool explorer_search_box(const event_core::key_event& event, const std::u16string& path) {
  return app_rules::matches_entry(path, u"explorer.exe") &&
         app_rules::matches_entry(app_rules::window_class_chain(event), u"DV2ControlHost");
}

bool skipped(const event_core::key_event& event, const std::u16string& path) {
  if (explorer_search_box(event, path))
    return true;
  return app_rules::context_excluded_process(path) || app_rules::context_excluded_title(event) ||
         app_rules::context_excluded_site(path, event);
}

bool is_arrow(std::uint32_t vk) {
  // Relies on the four arrow key codes being contiguous from vk_left to vk_down.
  return vk >= os::vk_left && vk <= os::vk_down;
}

}  // namespace

void context_tracker::on_event(const event_core::Event& event,
                               const key_predicate& is_key_down,
                               const word_predicate& word_is_empty,
                               const key_predicate& key_types_text,
                               const action_sink& sink) {
  namespace ctx = event_core::context;
  // Runs before the disabled check, so late copies are undone even while the machine is off.
  watch_for_late_copies(event, is_key_down, sink);
  const auto* key = event_core::exact<event_core::key_event>(&event);
  // Once disabled, on_event handles no further events; only enter() moves the machine out of that
  // state.
  if (key && skipped(*key, key->process_path)) {
    clear_context();
    state = context_state::disabled;
  }
  // The text is dropped on every event while the machine is off, so nothing stale remains.
  if (!enabled || state == context_state::disabled) {
    clear_context();
    return;
  }
  if (key)
    on_key_event(*key, is_key_down, word_is_empty, key_types_text, sink);
  else if (event_core::exact<event_core::mouse_event>(&event))
    on_mouse_event();
  else if (const auto* changed = event_core::exact<ctx::clipboard_changed_event>(&event))
    on_clipboard_changed(*changed, sink);
  else if (const auto* saved = event_core::exact<ctx::clipboard_saved_event>(&event))
    on_clipboard_saved(*saved);
  else if (event_core::exact<ctx::clipboard_not_borrowed_event>(&event))
    on_clipboard_not_borrowed();
  else if (const auto* selected = event_core::exact<ctx::context_selected_event>(&event))
    on_context_selected(*selected);
  else if (event_core::exact<ctx::check_selection_timeout>(&event))
    on_check_selection_timeout(sink);
  else if (event_core::exact<ctx::copy_context_timeout>(&event))
    on_copy_context_timeout(event, sink);
  else if (event_core::exact<event_core::typing::word_finished_event>(&event))
    on_word_finished();
}

bool context_tracker::wants_clipboard_changes() const {
  return state == context_state::checking_selection || state == context_state::copying_context ||
         late_copies.watching();
}

void context_tracker::enter(context_state next) {
  clear_context();
  state = next;
}

void context_tracker::forget() {
  if (state == context_state::context_captured || state == context_state::no_context)
    state = context_state::idle;
  clear_context();
}

void context_tracker::watch_for_late_copies(const event_core::Event& event,
                                            const key_predicate& is_key_down,
                                            const action_sink& sink) {
  if (event_core::exact<event_core::mouse_event>(&event)) {
    // After a click, or a key pressed with a modifier held, later clipboard changes are no longer
    // undone.
    late_copies.end();
  } else if (const auto* key = event_core::exact<event_core::key_event>(&event)) {
    if (key->is_down() && modifier_held(is_key_down))
      late_copies.end();
  } else if (const auto* late =
                 event_core::exact<event_core::context::clipboard_changed_late_event>(&event)) {
    // undo yields contents only for a change it takes as a late answer; the sequence number makes
    // put_clipboard write only if the clipboard has not changed again since.
    if (auto contents = late_copies.undo(late->writer_process, late->contents, late->timestamp)) {
      const event_core::context::restore_clipboard_action restore(std::move(*contents),
                                                                  late->clipboard_sequence);
      sink(&restore);
    }
  }
}

bool context_tracker::modifier_held(const key_predicate& is_key_down) {
  for (const std::uint32_t vk : {os::vk_shift, os::vk_lshift, os::vk_rshift, os::vk_menu, os::vk_lmenu,
                                 os::vk_rmenu, os::vk_control, os::vk_rcontrol, os::vk_lcontrol})
    if (is_key_down(vk))
      return true;
  return false;
}

// A click may put the caret anywhere: as after a cursor key, the first letter after it learns the text
// before the caret. A capture running meanwhile goes on.
void context_tracker::on_mouse_event() {
  clear_context();
  if (state == context_state::idle || state == context_state::context_captured ||
      state == context_state::no_context)
    state = context_state::cursor_moved;
}

void context_tracker::on_key_event(const event_core::key_event& event,
                                   const key_predicate& is_key_down,
                                   const word_predicate& word_is_empty,
                                   const key_predicate& key_types_text,
                                   const action_sink& sink) {
  if (state == context_state::idle) {
    // A key from a new process only records its path; that key does not count as a cursor move.
    if (event.process_path != process_path) {
      process_path = event.process_path;
      clear_context();
      return;
    }
    if (!event.is_down()) {
      // The release of a cursor key marks the move; Backspace counts only when word_is_empty
      // reports true.
      const bool cursor_key = is_arrow(event.vk) || (event.vk == os::vk_back && word_is_empty());
      if (cursor_key && !modifier_held(is_key_down)) {
        clear_context();
        state = context_state::cursor_moved;
      }
    } else if (modifier_held(is_key_down)) {
      clear_context();
    }
    return;
  }
  // Only the first text-typing key press after a cursor move starts a capture.
  if (state != context_state::cursor_moved || !event.is_down() || !key_types_text(event.vk))
    return;
  clear_context();
  // With a modifier held the key is a shortcut: back to idle with no capture.
  if (modifier_held(is_key_down)) {
    state = context_state::idle;
    return;
  }
  // Reset so a previous capture's contents are never restored; clipboard_saved_event fills it.
  saved_clipboard = sysutil::clipboard_contents();
  caret_before_selection.reset();
  late_copies.end();
  // The key's process is given to copy_sent for each copy of this capture.
  copied_process = event.pid;
  state = context_state::checking_selection;
  copy(event_core::context::check_selection_action(), sink);
}

void context_tracker::on_clipboard_changed(const event_core::context::clipboard_changed_event& event,
                                           const action_sink& sink) {
  if (state == context_state::checking_selection) {
    late_copies.copy_answered();
    // The clipboard was emptied before the copy, so empty text means nothing was selected and the
    // previous character is copied; a real selection means no context is taken.
    if (event.text.empty()) {
      state = context_state::copying_context;
      copy(event_core::context::copy_context_action(), sink);
    } else {
      state = context_state::no_context;
      restore_clipboard(sink);
    }
  } else if (state == context_state::copying_context) {
    late_copies.copy_answered();
    // The Shift+Left copy's answer: the character before the caret.
    context_text = event.text;
    state = context_state::context_captured;
    restore_clipboard(sink);
  }
}

void context_tracker::on_clipboard_saved(const event_core::context::clipboard_saved_event& event) {
  // Only accepted during the check, so a save event arriving in any other state is ignored.
  if (state == context_state::checking_selection)
    saved_clipboard = event.contents;
}

void context_tracker::on_clipboard_not_borrowed() {
  if (state == context_state::checking_selection)
    state = context_state::no_context;
}

void context_tracker::on_context_selected(const event_core::context::context_selected_event& event) {
  if (state == context_state::copying_context)
    caret_before_selection = event.before;
}

void context_tracker::on_check_selection_timeout(const action_sink& sink) {
  if (state != context_state::checking_selection)
    return;
  // No answer in time means nothing was selected: the application has nothing to answer that copy with,
  // so no later change of the clipboard is taken for its answer.
  late_copies.copy_answered();
  state = context_state::copying_context;
  copy(event_core::context::copy_context_action(), sink);
}

void context_tracker::on_copy_context_timeout(const event_core::Event& event, const action_sink& sink) {
  if (state != context_state::copying_context)
    return;
  state = context_state::no_context;
  const auto* timeout = event_core::exact<event_core::context::copy_context_timeout>(&event);
  // The caret did not move under Shift+Left, so it stood at the text's start; when either caret is
  // unknown this is false.
  caret_at_text_start =
      timeout && timeout->caret && caret_before_selection && *timeout->caret == *caret_before_selection;
  // Only this ending records what was put back and when, since the copy still stands unanswered.
  late_copies.restored(saved_clipboard, event.timestamp);
  restore_clipboard(sink);
}

void context_tracker::on_word_finished() {
  // A capture still running is not ended by a finished word.
  if (state == context_state::idle || state == context_state::context_captured ||
      state == context_state::no_context) {
    clear_context();
    state = context_state::idle;
  }
}

void context_tracker::clear_context() {
  context_text.clear();
  caret_at_text_start = false;
}

void context_tracker::copy(const Action& action, const action_sink& sink) {
  // copy_sent is called before the action goes out.
  late_copies.copy_sent(copied_process);
  sink(&action);
}

void context_tracker::restore_clipboard(const action_sink& sink) {
  // No sequence guard here: the saved contents replace whatever the clipboard holds.
  const event_core::context::restore_clipboard_action restore(saved_clipboard);
  sink(&restore);
}
