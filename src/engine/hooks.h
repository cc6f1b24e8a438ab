#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/events.h"
#include "os/handles.h"
#include "os/input.h"

// Where input enters the system: the low-level keyboard and mouse hooks and the foreground WinEvent hook turn
// what the user does into events and hand each one to `event_sink`.
namespace hooks {

// Takes every event and every performed action; for a key event true passes the key on and false swallows it.
using event_sink_fn = std::function<bool(const event_core::Event*)>;

// One installed low-level hook and what is needed to install it again.
struct windows_hook {
  // Installs at once; a failure leaves a null handle.
  windows_hook(int hook_id, os::hook_proc hook_procedure, os::hmodule hook_module, os::thread_id hook_thread);
  windows_hook(const windows_hook&) = delete;
  windows_hook& operator=(const windows_hook&) = delete;
  ~windows_hook();

  // Removes the hook; calling it again does nothing. Safe from another thread.
  void unhook();
  // Removes the hook if installed and installs it again; true when a handle was obtained.
  bool reinstall();

  os::hhook handle;
  std::mutex lock;
  int id;
  os::hook_proc proc;
  os::hmodule module;
  os::thread_id thread_id;
};

// The foreground WinEvent hook.
struct win_event_hook {
  // Installs the hook for foreground changes of other processes' windows.
  static win_event_hook install_foreground();
  void unhook();

  os::hhook handle;
};

extern event_sink_fn event_sink;
extern std::shared_ptr<windows_hook> mouse_hook;
extern std::shared_ptr<windows_hook> keyboard_hook;

std::intptr_t keyboard_proc(int code, std::uintptr_t wparam, std::intptr_t lparam);
std::intptr_t mouse_proc(int code, std::uintptr_t wparam, std::intptr_t lparam);
void foreground_proc(os::hhook hook,
                     std::uint32_t event,
                     os::hwnd window,
                     std::int32_t object_id,
                     std::int32_t child_id,
                     os::thread_id thread,
                     std::uint32_t time);

// True while one of the program's low-level hook procedures runs: input sent now waits until the outermost
// one returns, and then goes to the window focused at that moment.
bool inside_input_hook();

// The windows the user types into: the foreground window, or for a store application's frame host the frame
// and the application's focus window, or the program's own focused control when the program is in front.
event_core::window_set focus_windows();

// The focused control of the foreground thread is an edit control with the password style. A field that
// does not say it is one (a browser's, a custom control's) is not seen as one.
bool focus_is_password_field();

// The modifier bits of a key event, read from the key state now.
std::uint32_t read_modifier_flags();

// Process and thread of the foreground window; both 0 when there is none.
std::pair<std::uint32_t, std::uint32_t> foreground_window_ids();
// The layout of the foreground window's thread; none when there is no foreground window.
event_core::context::foreground_layout foreground_thread_layout();

}  // namespace hooks
