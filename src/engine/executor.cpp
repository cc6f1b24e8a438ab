#include "engine/executor.h"

#include <chrono>
#include <functional>
#include <utility>

#include "engine/context_actions.h"
#include "engine/deferred_call.h"
#include "engine/held_keys.h"
#include "engine/layout_switch.h"
#include "engine/prefs.h"
#include "engine/selection_conversion.h"
#include "engine/synthesized_input.h"
#include "engine/typing_engine.h"
#include "os/keys.h"
#include "os/message_loop.h"

namespace {

constexpr std::uint32_t text_pause_ms = 10;
constexpr std::uint32_t switch_pause_ms = 100;

void pause(std::uint32_t ms) {
  if (ms != 0)
    os::sleep_ms(ms);
}

// One Backspace per UTF-16 unit, in one batch.
bool erase_text(const std::u16string& typed) {
  if (typed.empty())
    return true;
  sysutil::win_input_builder erase;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    erase.key_down(os::vk_back);
    erase.key_up(os::vk_back);
  }
  return erase.send();
}

bool type_text(const std::u16string& replacement) {
  if (replacement.empty())
    return true;
  sysutil::win_input_builder type;
  for (const char16_t unit : replacement)
    sysutil::add_unicode_key(type, unit);
  return type.send();
}

void perform_switch(const switch_layout_action& action, const typing_engine& engine) {
  const sysutil::key_map snapshot = sysutil::modifier_snapshot();
  sysutil::release_modifiers(engine.typing().raw_down_keys, snapshot);
  sysutil::switch_layout(action.from, action.to);
  sysutil::restore_modifiers(engine.typing().raw_down_keys, snapshot);
  os::sleep_ms(switch_pause_ms);
}

void perform_restore_hook(const event_core::hooks::restore_hook_action& action,
                          const action_context& context) {
  if ((action.flags & event_core::hooks::restore_hook_action::keyboard) && context.keyboard_hook)
    context.keyboard_hook->reinstall();
  if ((action.flags & event_core::hooks::restore_hook_action::mouse) && context.mouse_hook)
    context.mouse_hook->reinstall();
}

void perform_toggle(const toggle_smarttype_action& action, const action_context& context) {
  if (!context.prefs)
    return;
  if (action.auto_switching)
    context.prefs->set_auto_enabled(*action.auto_switching);
  if (action.singleshift)
    context.prefs->set_singleshift_enabled(*action.singleshift);
  context.prefs->save();
}

// Retypes the text. The keys the user pressed after it that the engine has not seen yet are erased with it
// and sent again after it; those the user presses before the retyped text has passed the keyboard hook are
// held and typed after it. A retype stopped before it sent anything erased nothing: those keys are still on
// the screen, and the ones pressed meanwhile go on as pressed.
bool retype_before_held_keys(const std::u16string& typed,
                             const std::u16string& replacement,
                             os::hkl from,
                             os::hkl to,
                             const action_context& context,
                             const typing_engine& engine) {
  if (!context.keyboard_hook || !context.keyboard_hook->handle)
    return retype_text(typed, replacement, from, to, engine).performed();
  const retype_outcome outcome =
      retype_text(typed + hooks::held_input.unseen_text(), replacement, from, to, engine);
  if (outcome.sent) {
    hooks::held_input.hold_until_input_passed();
    hooks::held_input.send_unseen_again();
  }
  return outcome.performed();
}

// The user's key that a fix swallowed, after the fix's own input.
void send_swallowed_key(const swallowed_key& key) {
  if (key.what == swallowed_key::resend::nothing)
    return;
  sysutil::win_input_builder builder;
  if (key.what == swallowed_key::resend::press_and_release)
    builder.key_down(static_cast<std::uint16_t>(key.vk));
  builder.key_up(static_cast<std::uint16_t>(key.vk));
  builder.send();
}

// Performs the action; false when it is not to be passed back to the engine.
bool perform(const Action& action,
             const hooks::event_sink_fn& sink,
             action_context& context,
             typing_engine& engine) {
  if (const auto* fix = event_core::exact<fix_mistyped_layout_action>(&action)) {
    const bool inserted =
        retype_before_held_keys(fix->typed, fix->replacement, fix->from, fix->to, context, engine);
    if (inserted)
      send_swallowed_key(fix->key_after);
    return inserted;
  }
  if (const auto* change = event_core::exact<change_last_word_layout>(&action)) {
    send_swallowed_key(change->key_before);
    return retype_before_held_keys(change->typed, change->replacement, change->from, change->to, context,
                                   engine);
  }
  if (const auto* change = event_core::exact<change_selection_layout>(&action)) {
    send_swallowed_key(change->key_before);
    start_selection_conversion(*change, engine.typing().raw_down_keys, engine.late_copies(), sink);
    return true;
  }
  if (const auto* paste = event_core::exact<paste_selection_action>(&action)) {
    paste_selection(*paste);
    return true;
  }
  if (const auto* change = event_core::exact<switch_layout_action>(&action)) {
    perform_switch(*change, engine);
    return true;
  }
  if (event_core::exact<event_core::context::check_selection_action>(&action)) {
    check_selection(sink, engine.typing().raw_down_keys);
    return true;
  }
  if (event_core::exact<event_core::context::copy_context_action>(&action)) {
    copy_context(sink, engine.typing().raw_down_keys);
    return true;
  }
  if (const auto* restore = event_core::exact<event_core::context::restore_cursor_action>(&action)) {
    const bool restored = restore_cursor(*restore, engine.typing().raw_down_keys);
    // The keys the user pressed meanwhile, held behind the ones pressed again, follow them.
    if (restored && context.keyboard_hook && context.keyboard_hook->handle)
      hooks::held_input.hold_until_input_passed();
    return restored;
  }
  if (const auto* restore = event_core::exact<event_core::hooks::restore_hook_action>(&action)) {
    perform_restore_hook(*restore, context);
    return true;
  }
  if (const auto* restore = event_core::exact<event_core::context::restore_clipboard_action>(&action)) {
    restore_clipboard(*restore);
    return true;
  }
  if (const auto* toggle = event_core::exact<toggle_smarttype_action>(&action)) {
    perform_toggle(*toggle, context);
    return true;
  }
  if (const auto* request = event_core::exact<RequestSwitchOnSingleshift>(&action)) {
    if (request->delay_ms == 0) {
      const TrySwitchOnSingleshift attempt;
      sink(&attempt);
      return false;
    }
    sysutil::call_later(std::chrono::milliseconds(request->delay_ms),
                        post_event<TrySwitchOnSingleshift>(sink));
    return true;
  }
  return true;
}

}  // namespace

void execute_action(const Action* action,
                    const hooks::event_sink_fn& sink,
                    action_context& context,
                    typing_engine& engine) {
  if (perform(*action, sink, context, engine))
    sink(action);
}

retype_outcome retype_text(const std::u16string& typed,
                           const std::u16string& replacement,
                           os::hkl from,
                           os::hkl to,
                           const typing_engine& engine) {
  const event_core::window_set& word_windows = engine.typing().last_windows;
  const event_core::window_set target = word_windows.empty() ? hooks::focus_windows() : word_windows;
  const auto focus_kept = [&] { return hooks::focus_windows() == target; };
  retype_outcome outcome;
  if (!focus_kept()) {
    outcome.focus_moved = true;
    return outcome;
  }
  const sysutil::key_map snapshot = sysutil::modifier_snapshot();
  // Each part with the pause after it.
  const std::pair<std::function<bool()>, std::uint32_t> parts[] = {
      {[&] { return erase_text(typed); }, text_pause_ms},
      {[&] { return sysutil::switch_layout(from, to); }, sysutil::word_switch_delay_ms()},
      {[&] { return type_text(replacement); }, text_pause_ms},
  };
  if (hooks::inside_input_hook()) {
    // What is sent now goes out only when the hook call returns, to the window focused then: the pauses are
    // waited first, so that a focus move during them stops the fix before any of it goes out.
    for (const auto& part : parts) {
      pause(part.second);
      if (!focus_kept()) {
        outcome.focus_moved = true;
        return outcome;
      }
    }
  }
  outcome.sent = true;
  sysutil::release_modifiers(engine.typing().raw_down_keys, snapshot);
  for (const auto& part : parts) {
    if (!focus_kept()) {
      outcome.focus_moved = true;
      break;
    }
    outcome.inserted = part.first() && outcome.inserted;
    if (!hooks::inside_input_hook())
      pause(part.second);
  }
  sysutil::restore_modifiers(engine.typing().raw_down_keys, snapshot);
  return outcome;
}
