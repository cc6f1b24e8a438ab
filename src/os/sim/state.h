#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "os/crash_hooks.h"
#include "os/html_engine.h"
#include "os/input.h"
#include "os/message_loop.h"
#include "os/own_window.h"
#include "os/registry.h"
#include "os/shell.h"
#include "os/sim/field_edit.h"
#include "os/sim/layout_translator.h"
#include "os/sim/registry_tree.h"
#include "os/sim/world.h"
#include "os/window.h"

// The simulated desktop's data and the rules that work on it, shared by the os functions and the test
// controls. Every entry point takes the lock; calls into the program's code (hooks, window handlers, timer
// procedures) and into the layout translator are made with it released.
namespace os::sim {

using lock = std::unique_lock<std::recursive_mutex>;

struct queued_message {
  hwnd window;
  std::uint32_t message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
  std::function<void()> call;  // a WinEvent notice, run instead of a window message
};

struct sim_process {
  std::u16string image_path;
  bool openable = true;
  bool alive = true;
};

struct sim_thread {
  process_id process = 0;
  hkl layout;
  hwnd focus;
  hwnd active;
  std::optional<gui_thread_info> gui_info;  // set by a test in place of the derived one
  std::deque<queued_message> queue;
  std::optional<int> quit_code;
};

struct sim_window {
  thread_id thread = 0;
  hwnd parent;
  std::u16string title;
  std::u16string class_name;
  rect frame;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::optional<field_state> field;
  std::uint32_t copy_delay_ms = 0;
  undo_step undo;
  // A chat's message field: Enter sends the text, which empties the field.
  bool sends_on_enter = false;
  std::vector<std::u16string> sent;
  std::shared_ptr<message_handler> handler;  // the program's own windows
  bool alive = true;
};

struct sim_timer {
  hwnd window;
  std::uintptr_t id = 0;
  thread_id thread = 0;
  std::uint32_t period_ms = 0;
  std::uint64_t due_ms = 0;
  timer_proc proc = nullptr;
};

struct sim_hook {
  std::uintptr_t handle = 0;
  int id = 0;
  hook_proc proc = nullptr;
  thread_id thread = 0;
  std::uint32_t timeouts = 0;
};

struct sim_win_event_hook {
  std::uintptr_t handle = 0;
  std::uint32_t event_min = 0;
  std::uint32_t event_max = 0;
  win_event_proc proc = nullptr;
  process_id watched_process = 0;
  thread_id watched_thread = 0;
  std::uint32_t flags = 0;
  thread_id thread = 0;
  process_id process = 0;
};

// One key or button event on its way through the hooks to the system.
struct raw_input {
  bool mouse = false;
  std::uint32_t message = 0;  // mouse events: the button message
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  bool up = false;
  bool extended = false;
  bool injected = false;
  std::uintptr_t extra_info = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The hook chain of one event while its hooks run.
struct hook_chain {
  std::vector<std::uintptr_t> handles;  // most recently installed first
  std::vector<std::uint64_t> nested_ms;
  std::vector<std::optional<std::intptr_t>> next_results;
  std::size_t current = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

struct installed_layout {
  hkl layout;
  std::u16string klid;
};

struct html_window_state {
  html::window_callbacks callbacks;
  std::vector<html_function_call> calls;
  html_frame_record frame;
};

struct state {
  mutable std::recursive_mutex mu;
  std::condition_variable_any cv;

  std::uint64_t now_ms = 0;
  // Handle ids count on across resets, never starting again: an object that outlives a reset (the
  // process-wide layout service and its wait event) keeps an id no later handle is given.
  std::uint32_t next_id = 0x1000;
  std::thread::id main_real_thread;
  std::map<std::thread::id, thread_id> real_threads;
  process_id program_pid = 0;
  thread_id program_tid = 0;
  int program_busy = 0;  // calls into the program's code in progress

  std::map<process_id, sim_process> processes;
  std::map<thread_id, sim_thread> threads;
  std::map<std::uintptr_t, sim_window> windows;
  hwnd foreground;
  screen_size screen{1920, 1080};
  std::map<std::u16string, std::uint32_t> window_messages;

  std::vector<installed_layout> layouts;
  std::shared_ptr<layout_translator> translator;

  std::array<std::uint8_t, 256> keys{};  // 0x80 down, 0x01 toggled
  bool toggle_armed = false;

  std::vector<sim_hook> hooks;  // in installation order
  std::vector<sim_win_event_hook> win_event_hooks;
  std::vector<hook_chain*> chains;
  int hook_depth = 0;
  bool processing_input = false;
  std::deque<raw_input> pending_input;
  std::vector<input_batch> batches;
  std::vector<delivered_key> delivered;

  std::multimap<std::uint64_t, std::function<void()>> scheduled;
  // Keyboard auto-repeat: the key pressed last repeats its key-down while it is held, first after the delay,
  // then at the interval (the system's defaults: delay 1, speed 31).
  std::uint32_t repeat_delay_ms = 500;
  std::uint32_t repeat_interval_ms = 33;
  std::uint64_t repeat_generation = 0;  // a repeat due for an older press is dropped
  std::optional<raw_input> repeating;
  std::vector<sim_timer> timers;
  int refused_timers = 0;
  bool injection_refused = false;

  std::map<std::uint32_t, std::vector<std::uint8_t>> clipboard;
  std::uint32_t clipboard_sequence = 1;
  bool clipboard_held_by_other = false;
  std::optional<thread_id> clipboard_open_by;
  hwnd clipboard_open_owner;                     // the window given to open_clipboard
  hwnd clipboard_owner;                          // the window open when the clipboard was last emptied
  bool clipboard_emptied_without_owner = false;  // set_clipboard_unicode_text then fails, as on Windows
  bool clipboard_changed = false;
  std::set<std::uintptr_t> clipboard_listeners;
  std::map<std::uintptr_t, std::vector<std::uint8_t>> memory_blocks;  // made and not taken by the clipboard
  int refused_memory_blocks = 0;

  registry_tree registry;
  std::map<std::uintptr_t, bool> events;  // wait events: signalled
  std::size_t waiting_threads = 0;        // other threads blocked in a wait on the virtual clock

  std::set<std::u16string> denied_files;  // lexically normal paths
  std::vector<file_operation> file_operations;

  std::map<std::u16string, std::size_t> mutexes;  // name: open handles
  std::map<std::uintptr_t, std::u16string> mutex_handles;
  std::map<std::u16string, std::size_t> file_operations_at_close;  // name: file operations before its end

  std::string user_name;
  std::mt19937 random{1};
  bool debugger = false;
  std::map<std::u16string, file_version_numbers> file_versions;
  std::u16string executable;

  std::uint32_t sticky_flags = 0;
  bool sticky_get_fails = false;
  bool sticky_set_fails = false;
  int language_toggle_notices = 0;

  std::u16string app_data;
  std::vector<message_box_record> message_boxes;
  std::map<std::pair<std::uintptr_t, std::uint32_t>, tray_icon_data> tray_icons;
  bool tray_fails = false;
  std::map<std::uintptr_t, std::u16string> icons;
  std::map<std::uintptr_t, std::vector<menu_item>> menus;
  std::vector<tracked_menu> tracked_menus;
  std::vector<std::u16string> opened_addresses;
  point cursor;

  recovery_callback recovery = nullptr;
  exception_filter filter = nullptr;

  std::vector<html_window_record> html_records;
  std::map<std::uintptr_t, html_window_state> html_windows;
  std::map<std::string, std::optional<html::value>> html_results;
  bool html_windows_refused = false;

  lock take() const { return lock(mu); }
  std::uintptr_t new_id() { return next_id += 4; }
  void reset_locked();

  // Threads and windows.
  thread_id current_thread(lock& lk);
  bool on_main_thread() const { return std::this_thread::get_id() == main_real_thread; }
  thread_id add_thread(process_id process);
  sim_window* window(hwnd w);
  sim_thread* thread(thread_id t);
  hwnd keyboard_focus() const;
  void bring_to_foreground(lock& lk, hwnd w);
  void destroy(lock& lk, hwnd w);
  hkl default_layout() const;
  std::u16string klid_of(hkl layout) const;

  // Calls into the program's code with the lock released.
  template <class F>
  void callout(lock& lk, F&& f) {
    struct relock {
      lock& l;
      state& s;
      ~relock() {
        l.lock();
        --s.program_busy;
      }
    };
    ++program_busy;
    lk.unlock();
    relock again{lk, *this};
    f();
  }
  std::intptr_t handle_message(lock& lk,
                               hwnd w,
                               std::uint32_t message,
                               std::uintptr_t wparam,
                               std::intptr_t lparam);

  // Messages, timers and the clock.
  bool post(hwnd w, thread_id t, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
  bool pump(lock& lk, thread_id t);
  void pump_if_idle(lock& lk);
  std::optional<std::uint64_t> next_due(thread_id t) const;
  void advance_to(lock& lk, std::uint64_t target, bool run_program);
  void run_scheduled_until(lock& lk, std::uint64_t target, const std::function<bool()>& stop);

  // Input. Events enter one queue and are handled in order. A low-level hook is called on the program's main
  // thread through its message loop: while that thread is busy outside a hook call, the queue waits for it
  // to pump messages again.
  void deliver(lock& lk, raw_input input);
  // Handles queued input now, when the program's main thread pumps its messages.
  void deliver_waiting(lock& lk);
  bool waits_for_hook_thread() const;
  void handle_queue(lock& lk, const raw_input& first);
  // A key of the keyboard itself, with the auto-repeat it starts or ends.
  void deliver_physical(lock& lk, const raw_input& input);
  void repeat_key(std::uint64_t generation);
  void process_input(lock& lk, const raw_input& input);
  bool run_hooks(lock& lk, int id, std::uintptr_t wparam, std::intptr_t lparam);
  std::intptr_t call_hook(lock& lk, hook_chain& chain, std::size_t level);
  std::uint32_t hook_timeout_ms() const;
  void system_key(lock& lk, const raw_input& input);
  bool layout_toggle(std::uint16_t vk, bool up);
  void switch_focus_layout();
  void field_key(lock& lk, hwnd w, const raw_input& input);
  key_modifiers modifiers() const;
  bool down(std::uint16_t vk) const { return (keys[vk] & 0x80) != 0; }
  std::shared_ptr<layout_translator> active_translator() const;
  raw_input physical_key(lock& lk, std::uint16_t scan, bool extended, bool up);
  std::uint16_t scan_of(lock& lk, std::uint16_t vk);

  // Registry.
  void signal_events(const std::vector<std::uintptr_t>& fired);
  const registry_value* registry_at(hkey root, const std::u16string& path, const std::u16string& name) const;
  void set_layout_file(const std::u16string& klid, const std::u16string& file);

  // Files.
  bool file_access_denied(const std::filesystem::path& file) const;
  void record_file_operation(file_operation::kind what,
                             const std::filesystem::path& path,
                             const std::filesystem::path& to = {});

  // Clipboard.
  void clipboard_changed_notice();
  // The focused application's answer to Ctrl+C: the text, owned by its window.
  void app_copy(std::u16string text, hwnd window);
  // What a program sees: the formats put there, then those the system makes from them (the bitmap forms from
  // one another), and the data of one of them, null when it is not offered. A bitmap form the system makes
  // carries the data of the form it is made from.
  std::vector<std::uint32_t> offered_clipboard_formats() const;
  const std::vector<std::uint8_t>* offered_clipboard_data(std::uint32_t format) const;
};

// The left or right key a generic modifier (Shift, Ctrl, Alt) stands for in a key event.
std::uint16_t normalized_vk(std::uint16_t vk, std::uint16_t scan, bool extended);

// UTF-16 text as stored data (little-endian, with a terminating zero) and back (up to the first zero unit).
std::vector<std::uint8_t> text_bytes(const std::u16string& text);
std::u16string bytes_text(const std::vector<std::uint8_t>& data);
// A REG_DWORD value.
registry_value dword_value(std::uint32_t number);

// Case-insensitive comparison of ASCII letters, as the registry and the system's names compare.
bool iequal(const std::u16string& a, const std::u16string& b);

}  // namespace os::sim
