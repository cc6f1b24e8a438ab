#include "engine/hooks.h"

#include "engine/app_rules.h"
#include "engine/held_keys.h"
#include "engine/input_marker.h"
#include "keyboard/foreground_layout.h"
#include "os/keyboard_layouts.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/processes.h"
#include "os/window.h"

namespace hooks {

event_sink_fn event_sink;
std::shared_ptr<windows_hook> mouse_hook;
std::shared_ptr<windows_hook> keyboard_hook;

namespace {

os::hhook handle_of(const std::shared_ptr<windows_hook>& hook) {
  return hook ? hook->handle : os::hhook();
}

int input_hook_calls = 0;

// One call of a low-level hook procedure, counted while it runs.
struct input_hook_call {
  input_hook_call() { ++input_hook_calls; }
  ~input_hook_call() { --input_hook_calls; }
  input_hook_call(const input_hook_call&) = delete;
  input_hook_call& operator=(const input_hook_call&) = delete;
};

bool high_bit(std::int16_t state) {
  return (static_cast<std::uint16_t>(state) & 0x8000u) != 0;
}

// Hands an event to the sink. A fault inside the engine must neither eat the user's input nor end the
// program, so an exception stops here and the input is passed on.
bool deliver(const event_core::Event& event) {
  try {
    return event_sink(&event);
  } catch (...) {
    return true;
  }
}

}  // namespace

windows_hook::windows_hook(int hook_id,
                           os::hook_proc hook_procedure,
                           os::hmodule hook_module,
                           os::thread_id hook_thread)
    : handle(os::set_windows_hook(hook_id, hook_procedure, hook_module, hook_thread)),
      id(hook_id),
      proc(hook_procedure),
      module(hook_module),
      thread_id(hook_thread) {
  if (hook_id == os::wh_keyboard_ll)
    held_input.clear();
}

windows_hook::~windows_hook() {
  unhook();
}

void windows_hook::unhook() {
  std::lock_guard<std::mutex> guard(lock);
  if (handle)
    os::unhook_windows_hook(handle);
  handle = os::hhook();
}

bool windows_hook::reinstall() {
  std::lock_guard<std::mutex> guard(lock);
  if (handle)
    os::unhook_windows_hook(handle);
  handle = os::set_windows_hook(id, proc, module, thread_id);
  if (id == os::wh_keyboard_ll)
    held_input.clear();
  return static_cast<bool>(handle);
}

win_event_hook win_event_hook::install_foreground() {
  return win_event_hook{os::set_win_event_hook(os::event_system_foreground, os::event_system_foreground,
                                               foreground_proc, 0, 0,
                                               os::winevent_outofcontext | os::winevent_skipownprocess)};
}

void win_event_hook::unhook() {
  if (handle)
    os::unhook_win_event(handle);
  handle = os::hhook();
}

bool inside_input_hook() {
  return input_hook_calls > 0;
}

event_core::window_set focus_windows() {
  event_core::window_set set;
  const os::hwnd fg = os::foreground_window();
  const os::window_ids ids = os::window_thread_process(fg);
  const std::u16string path = os::process_image_path(ids.process);
  if (app_rules::matches_entry(path, u"applicationframehost")) {
    const os::gui_thread_info info = os::get_gui_thread_info(0).value_or(os::gui_thread_info{});
    set.add(fg);
    if (info.focus)
      set.add(info.focus);
    else if (info.caret)
      set.add(info.caret);
    else if (info.active)
      set.add(info.active);
    else
      set.add(os::foreground_window());
    return set;
  }
  if (fg && ids.thread == os::current_thread_id()) {
    const os::hwnd focus = os::focus_window();
    if (focus) {
      set.add(focus);
      return set;
    }
  }
  set.add(fg);
  return set;
}

bool focus_is_password_field() {
  const std::optional<os::gui_thread_info> info = os::get_gui_thread_info(0);
  if (!info || !info->focus || !(os::window_style(info->focus) & os::es_password))
    return false;
  // The style bit means something else in other classes of control; every edit control's class name says
  // "edit" ("Edit", "RichEdit20W", "RICHEDIT50W", "TEdit").
  return app_rules::matches_entry(os::window_class_name(info->focus), u"edit");
}

std::uint32_t read_modifier_flags() {
  std::uint32_t flags = 0;
  if (high_bit(os::async_key_state(os::vk_shift)))
    flags |= event_core::modifier_shift;
  if (high_bit(os::async_key_state(os::vk_menu)))
    flags |= event_core::modifier_alt;
  if (high_bit(os::async_key_state(os::vk_control)))
    flags |= event_core::modifier_ctrl;
  if (static_cast<std::uint16_t>(os::key_state(os::vk_capital)) & 0x00FFu)
    flags |= event_core::modifier_caps_lock;
  if (high_bit(os::async_key_state(os::vk_lwin)) || high_bit(os::async_key_state(os::vk_rwin)))
    flags |= event_core::modifier_win;
  return flags;
}

std::pair<std::uint32_t, std::uint32_t> foreground_window_ids() {
  const os::window_ids ids = os::window_thread_process(os::foreground_window());
  return {ids.process, ids.thread};
}

event_core::context::foreground_layout foreground_thread_layout() {
  const std::uint32_t thread = foreground_window_ids().second;
  if (!thread)
    return std::nullopt;
  return os::keyboard_layout(thread);
}

namespace {

// The key event of a key the user pressed or released.
event_core::key_event user_key_event(std::uintptr_t wparam,
                                     const os::keyboard_hook_record& record,
                                     std::int64_t timestamp) {
  event_core::key_event event;
  event.windows = focus_windows();
  for (const os::hwnd window : event.windows) {
    event.pid = os::window_thread_process(window).process;
    if (event.pid != 0)
      break;
  }
  event.layout = get_foreground_layout();
  event.action =
      (wparam == os::wm_keydown || wparam == os::wm_syskeydown) ? event_core::key_down : event_core::key_up;
  event.modifiers = read_modifier_flags();
  event.password_field = focus_is_password_field();
  event.vk = record.vk_code;
  event.scan_code = record.scan_code;
  event.process_path = os::process_image_path(event.pid);
  event.caret = focused_caret();
  event.timestamp = timestamp;
  return event;
}

// The hook's answer for a key of the user: a fault while the event is built or handled passes the key on
// rather than eating it or ending the program.
bool pass_user_key(std::uintptr_t wparam, const os::keyboard_hook_record& record, std::int64_t timestamp) {
  try {
    return held_input.take(record, user_key_event(wparam, record, timestamp),
                           [](const event_core::key_event& event) { return deliver(event); });
  } catch (...) {
    return true;
  }
}

}  // namespace

std::intptr_t keyboard_proc(int code, std::uintptr_t wparam, std::intptr_t lparam) {
  const os::hhook hook = handle_of(keyboard_hook);
  if (code != os::hc_action)
    return os::call_next_hook(hook, code, wparam, lparam);
  const input_hook_call in_call;
  const auto& record = *reinterpret_cast<const os::keyboard_hook_record*>(lparam);
  if (held_keys::is_own(record)) {
    const std::optional<std::int64_t> pressed = held_input.came_back(record);
    const bool pass = pressed && pass_user_key(wparam, record, *pressed);
    held_input.send_next();
    return pass ? os::call_next_hook(hook, 0, wparam, lparam) : 1;
  }
  if (static_cast<std::uint32_t>(record.extra_info) == injected_input_marker ||
      (record.flags & os::llkhf_injected))
    return os::call_next_hook(hook, 0, wparam, lparam);
  const bool pass = pass_user_key(wparam, record, static_cast<std::int64_t>(os::steady_clock_ns()));
  return pass ? os::call_next_hook(hook, 0, wparam, lparam) : 1;
}

std::intptr_t mouse_proc(int code, std::uintptr_t wparam, std::intptr_t lparam) {
  const os::hhook hook = handle_of(mouse_hook);
  if (code != os::hc_action)
    return os::call_next_hook(hook, code, wparam, lparam);
  const input_hook_call in_call;
  const bool down = wparam == os::wm_lbuttondown || wparam == os::wm_rbuttondown;
  const bool up = wparam == os::wm_lbuttonup || wparam == os::wm_rbuttonup;
  if (down || up) {
    const auto& record = *reinterpret_cast<const os::mouse_hook_record*>(lparam);
    event_core::mouse_event event;
    event.x = record.x;
    event.y = record.y;
    event.action = down ? event_core::key_down : event_core::key_up;
    event.timestamp = static_cast<std::int64_t>(os::steady_clock_ns());
    deliver(event);
  }
  return os::call_next_hook(hook, 0, wparam, lparam);
}

void foreground_proc(os::hhook,
                     std::uint32_t event,
                     os::hwnd,
                     std::int32_t,
                     std::int32_t,
                     os::thread_id,
                     std::uint32_t) {
  if (event != os::event_system_foreground)
    return;
  deliver(event_core::hooks::active_app_changed());
}

}  // namespace hooks
