/*
 * Finds the keyboard layout of the thread owning the focus window, falling back to the active
 * window's thread, then the foreground window's, and finally to the calling thread's layout.
 */
#include "keyboard/foreground_layout.h"

#include "os/keyboard_layouts.h"
#include "os/window.h"

os::hkl get_foreground_layout() {
  const os::gui_thread_info info = os::get_gui_thread_info(0).value_or(os::gui_thread_info{});
  os::thread_id thread = os::window_thread_process(info.focus).thread;
  if (thread == 0) {
    thread = os::window_thread_process(info.active).thread;
  }
  if (thread == 0) {
    thread = os::window_thread_process(os::foreground_window()).thread;
  }
  const os::hkl layout = os::keyboard_layout(thread);
  return layout ? layout : os::keyboard_layout(0);
}
