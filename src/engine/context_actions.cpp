/*
 * Carries out the context capture's actions: it synthesizes keystrokes, borrows the clipboard and
 * answers the tracker through the sink. check_selection and copy_context each empty the clipboard
 * before sending a copy combination, so that a later clipboard change can only be the
 * application's answer. Both schedule a timeout event with call_later. restore_cursor presses the
 * held-back keys again, first undoing the selection and switching the layout when that is needed.
 * restore_clipboard hands the saved contents to put_clipboard with the optional sequence guard.
 */
#include "engine/context_actions.h"

#include <chrono>

#include "engine/clipboard.h"
#include "engine/context_tracker.h"
#include "engine/deferred_call.h"
#include "engine/executor.h"
#include "engine/layout_switch.h"
#include "keyboard/input_source.h"
#include "os/keys.h"
#include "os/message_loop.h"

namespace {

constexpr std::chrono::milliseconds selection_check_wait{90};
constexpr std::chrono::milliseconds context_copy_wait{200};
constexpr std::uint32_t after_switch_ms = 100;

// The engine's held modifiers are released around the send so they do not change the combination,
// then restored from the snapshot taken before.
void send_released(sysutil::win_input_builder& builder, const sysutil::key_map& engine_keys) {
  const sysutil::key_map snapshot = sysutil::modifier_snapshot();
  sysutil::release_modifiers(engine_keys, snapshot);
  builder.send();
  sysutil::restore_modifiers(engine_keys, snapshot);
}

}  // namespace

void check_selection(const hooks::event_sink_fn& sink, const sysutil::key_map& engine_keys) {
  // Saved before anything is touched; when the save fails, no copy is sent and the clipboard keeps
  // the user's content.
  std::optional<sysutil::clipboard_contents> saved = sysutil::save_clipboard();
  if (!saved) {
    const event_core::context::clipboard_not_borrowed_event not_borrowed;
    sink(&not_borrowed);
    return;
  }
  // Reported before the copy, so the tracker holds the contents to restore when the answer comes.
  const event_core::context::clipboard_saved_event snapshot(std::move(*saved));
  sink(&snapshot);
  sysutil::clear_clipboard();
  sysutil::send_ctrl_c(engine_keys);
  sysutil::call_later(selection_check_wait, post_event<event_core::context::check_selection_timeout>(sink));
}

void copy_context(const hooks::event_sink_fn& sink, const sysutil::key_map& engine_keys) {
  // The caret is read before Shift+Left moves it, but the event is sent only after the keys.
  const event_core::context::context_selected_event selected(focused_caret());
  sysutil::clear_clipboard();
  sysutil::send_shift_left_ctrl_c(engine_keys);
  sink(&selected);
  // The sink is copied into the lambda because the callback runs after this function has returned;
  // the layout and caret are read when the timeout fires.
  sysutil::call_later(context_copy_wait, [sink] {
    const event_core::context::copy_context_timeout timeout(hooks::foreground_thread_layout(),
                                                            focused_caret());
    sink(&timeout);
  });
}

bool restore_cursor(const event_core::context::restore_cursor_action& action,
                    const sysutil::key_map& engine_keys) {
  // At the text's start the Shift+Left selected nothing: the caret stayed, and a Shift+Right would select the
  // next character for the held keys to type over.
  const bool selected = action.select_back &&
                        !(action.caret_before_selection && focused_caret() == action.caret_before_selection);
  // Nothing to undo and no keys: nothing is sent.
  if (action.keys.empty() && !selected)
    return false;
  if (selected) {
    sysutil::win_input_builder unselect;
    sysutil::press_combo(unselect, {os::vk_lshift, os::vk_right});
    send_released(unselect, engine_keys);
  }
  // The held keys are read in the layout switched to.
  if (action.from && action.to && action.from != action.to) {
    const sysutil::key_map snapshot = sysutil::modifier_snapshot();
    sysutil::release_modifiers(engine_keys, snapshot);
    sysutil::switch_layout(action.from->hkl(), action.to->hkl());
    sysutil::restore_modifiers(engine_keys, snapshot);
    // Waits 100 ms so the switch takes effect before the keys are typed.
    os::sleep_ms(after_switch_ms);
  }
  // With the modifiers the user holds, as the key was pressed.
  sysutil::win_input_builder pressing;
  // Each key goes out as a press or a release, as it was recorded.
  for (const event_core::key_event& key : action.keys)
    pressing.user_key(static_cast<std::uint16_t>(key.vk), static_cast<std::uint16_t>(key.scan_code),
                      !key.is_down());
  pressing.send();
  return true;
}

void restore_clipboard(const event_core::context::restore_clipboard_action& action) {
  sysutil::put_clipboard(action.contents, action.only_at_sequence);
}
