#include "os/sim/state.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "os/clipboard.h"
#include "os/keys.h"
#include "os/messages.h"

namespace os::sim {
namespace {

constexpr std::uint64_t start_ms = 10000;
constexpr hkl us_english{0x04090409};

std::u16string own_executable() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? u"" : path.u16string();
}

std::u16string default_app_data() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) {
    temp = "/tmp";
  }
  return (temp / ("kestrune-sim-" + std::to_string(::getpid())) / "AppData" / "Roaming").u16string();
}

}  // namespace

std::vector<std::uint8_t> text_bytes(const std::u16string& text) {
  std::vector<std::uint8_t> data;
  data.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    data.push_back(static_cast<std::uint8_t>(c & 0xFF));
    data.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  data.insert(data.end(), {0, 0});
  return data;
}

std::u16string bytes_text(const std::vector<std::uint8_t>& data) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == u'\0') {
      break;
    }
    text.push_back(c);
  }
  return text;
}

registry_value dword_value(std::uint32_t number) {
  return registry_value{reg_dword,
                        {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                         static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}};
}

void state::signal_events(const std::vector<std::uintptr_t>& fired) {
  for (std::uintptr_t event : fired) {
    events[event] = true;
  }
  if (!fired.empty()) {
    cv.notify_all();
  }
}

const registry_value* state::registry_at(hkey root,
                                         const std::u16string& path,
                                         const std::u16string& name) const {
  std::optional<registry_tree::key_path> key = registry.resolve(root, path);
  const registry_node* node = key ? registry.find(*key) : nullptr;
  if (!node) {
    return nullptr;
  }
  auto it = node->values.find(name);
  return it == node->values.end() ? nullptr : &it->second;
}

void state::set_layout_file(const std::u16string& klid, const std::u16string& file) {
  registry
      .create(*registry.resolve(hkey_local_machine,
                                u"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\" + klid))
      ->values[u"Layout File"] = registry_value{reg_sz, text_bytes(file)};
}

bool iequal(const std::u16string& a, const std::u16string& b) {
  return !name_less{}(a, b) && !name_less{}(b, a);
}

std::u16string field_state::selected() const {
  std::size_t from = std::min(caret, anchor);
  std::size_t to = std::max(caret, anchor);
  return text.substr(from, to - from);
}

std::size_t field_state::line_start() const {
  const std::size_t line_break = caret == 0 ? std::u16string::npos : text.rfind(u'\n', caret - 1);
  return line_break == std::u16string::npos ? 0 : line_break + 1;
}

std::size_t field_state::line_end() const {
  return std::min(text.find(u'\n', caret), text.size());
}

void state::reset_locked() {
  signal_events(registry.close_all());
  now_ms = start_ms;
  main_real_thread = std::this_thread::get_id();
  real_threads.clear();
  program_busy = 0;
  processes.clear();
  threads.clear();
  windows.clear();
  foreground = hwnd{};
  screen = screen_size{1920, 1080};
  window_messages.clear();
  layouts = {installed_layout{us_english, u"00000409"}};
  translator.reset();
  keys.fill(0);
  toggle_armed = false;
  hooks.clear();
  win_event_hooks.clear();
  chains.clear();
  hook_depth = 0;
  processing_input = false;
  pending_input.clear();
  batches.clear();
  delivered.clear();
  scheduled.clear();
  repeat_delay_ms = 500;
  repeat_interval_ms = 33;
  repeating.reset();
  timers.clear();
  refused_timers = 0;
  injection_refused = false;
  clipboard.clear();
  clipboard_sequence = 1;
  clipboard_held_by_other = false;
  clipboard_open_by.reset();
  clipboard_owner = hwnd();
  clipboard_changed = false;
  clipboard_listeners.clear();
  memory_blocks.clear();
  refused_memory_blocks = 0;
  registry.clear();
  set_layout_file(u"00000409", u"KBDUS.DLL");
  denied_files.clear();
  file_operations.clear();
  file_operations_at_close.clear();
  mutexes.clear();
  mutex_handles.clear();
  user_name = "user";
  random.seed(1);
  debugger = false;
  executable = own_executable();
  file_versions.clear();
  file_versions[executable] = file_version_numbers{1, 0, 0, 0};
  sticky_flags = 0x1FE;
  sticky_get_fails = false;
  sticky_set_fails = false;
  language_toggle_notices = 0;
  app_data = default_app_data();
  message_boxes.clear();
  tray_icons.clear();
  tray_fails = false;
  icons.clear();
  menus.clear();
  tracked_menus.clear();
  opened_addresses.clear();
  cursor = point{};
  recovery = nullptr;
  filter = nullptr;
  html_records.clear();
  html_windows.clear();
  html_results.clear();
  html_windows_refused = false;

  program_pid = static_cast<process_id>(new_id());
  processes[program_pid] = sim_process{executable, true, true};
  program_tid = add_thread(program_pid);
  real_threads[main_real_thread] = program_tid;
}

thread_id state::add_thread(process_id process) {
  auto id = static_cast<thread_id>(new_id());
  sim_thread& t = threads[id];
  t.process = process;
  t.layout = default_layout();
  return id;
}

thread_id state::current_thread(lock&) {
  auto it = real_threads.find(std::this_thread::get_id());
  if (it != real_threads.end()) {
    return it->second;
  }
  thread_id id = add_thread(program_pid);
  real_threads[std::this_thread::get_id()] = id;
  return id;
}

sim_window* state::window(hwnd w) {
  auto it = windows.find(w.value());
  return it == windows.end() || !it->second.alive ? nullptr : &it->second;
}

sim_thread* state::thread(thread_id t) {
  auto it = threads.find(t);
  return it == threads.end() ? nullptr : &it->second;
}

hkl state::default_layout() const {
  return layouts.empty() ? hkl{} : layouts.front().layout;
}

std::u16string state::klid_of(hkl layout) const {
  for (const installed_layout& l : layouts) {
    if (l.layout == layout) {
      return l.klid;
    }
  }
  return {};
}

hwnd state::keyboard_focus() const {
  auto fg = windows.find(foreground.value());
  if (fg == windows.end() || !fg->second.alive) {
    return hwnd{};
  }
  auto t = threads.find(fg->second.thread);
  if (t != threads.end()) {
    hwnd focus = t->second.gui_info ? t->second.gui_info->focus : t->second.focus;
    auto w = windows.find(focus.value());
    if (w != windows.end() && w->second.alive) {
      return focus;
    }
  }
  return foreground;
}

void state::bring_to_foreground(lock&, hwnd w) {
  sim_window* target = window(w);
  if (!target || foreground == w) {
    return;
  }
  foreground = w;
  if (sim_thread* t = thread(target->thread)) {
    t->active = w;
    sim_window* focus = window(t->focus);
    bool inside = false;
    for (sim_window* f = focus; f; f = window(f->parent)) {
      if (f == target) {
        inside = true;
        break;
      }
    }
    if (!inside) {
      t->focus = w;
    }
  }
  process_id owner = 0;
  if (sim_thread* t = thread(target->thread)) {
    owner = t->process;
  }
  for (const sim_win_event_hook& h : win_event_hooks) {
    if (h.event_min > event_system_foreground || h.event_max < event_system_foreground) {
      continue;
    }
    if ((h.flags & winevent_skipownprocess) && owner == h.process) {
      continue;
    }
    if ((h.watched_process && h.watched_process != owner) ||
        (h.watched_thread && h.watched_thread != target->thread)) {
      continue;
    }
    if (sim_thread* receiver = thread(h.thread)) {
      win_event_proc proc = h.proc;
      hhook handle{h.handle};
      thread_id source = target->thread;
      auto time = static_cast<std::uint32_t>(now_ms);
      receiver->queue.push_back(queued_message{hwnd{}, 0, 0, 0, [proc, handle, w, source, time] {
                                                 proc(handle, event_system_foreground, w, 0, 0, source, time);
                                               }});
    }
  }
}

void state::destroy(lock& lk, hwnd w) {
  sim_window* target = window(w);
  if (!target) {
    return;
  }
  if (target->handler) {
    handle_message(lk, w, wm_destroy, 0, 0);
  }
  for (auto& [id, child] : windows) {
    if (child.alive && child.parent == w) {
      destroy(lk, hwnd{id});
    }
  }
  target = window(w);
  if (!target) {
    return;
  }
  target->alive = false;
  target->handler.reset();
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [&](const sim_timer& t) { return t.window == w; }),
      timers.end());
  clipboard_listeners.erase(w.value());
  if (foreground == w) {
    foreground = hwnd{};
  }
  for (auto& [id, t] : threads) {
    if (t.focus == w) {
      t.focus = hwnd{};
    }
    if (t.active == w) {
      t.active = hwnd{};
    }
  }
}

std::intptr_t state::handle_message(lock& lk,
                                    hwnd w,
                                    std::uint32_t message,
                                    std::uintptr_t wparam,
                                    std::intptr_t lparam) {
  sim_window* target = window(w);
  if (!target || !target->handler) {
    return 0;
  }
  std::shared_ptr<message_handler> handler = target->handler;
  std::optional<std::intptr_t> result;
  callout(lk, [&] { result = (*handler)(w, message, wparam, lparam); });
  if (result) {
    return *result;
  }
  if (message == wm_close) {
    destroy(lk, w);
  }
  return 0;
}

bool state::post(hwnd w, thread_id t, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (w) {
    sim_window* target = window(w);
    if (!target) {
      return false;
    }
    t = target->thread;
  }
  sim_thread* receiver = thread(t);
  if (!receiver) {
    return false;
  }
  receiver->queue.push_back(queued_message{w, message, wparam, lparam, {}});
  return true;
}

bool state::pump(lock& lk, thread_id t) {
  for (;;) {
    // The hook calls the system sends come before the posted messages and the timers.
    if (t == program_tid) {
      deliver_waiting(lk);
    }
    sim_thread* receiver = thread(t);
    if (!receiver) {
      return true;
    }
    if (!receiver->queue.empty()) {
      queued_message m = std::move(receiver->queue.front());
      receiver->queue.pop_front();
      if (m.message == wm_quit && !m.window && !m.call) {
        receiver->quit_code = static_cast<int>(m.wparam);
        return false;
      }
      if (m.call) {
        callout(lk, m.call);
      } else {
        handle_message(lk, m.window, m.message, m.wparam, m.lparam);
      }
      continue;
    }
    auto due = std::min_element(timers.begin(), timers.end(), [&](const sim_timer& a, const sim_timer& b) {
      bool a_due = a.thread == t && a.due_ms <= now_ms;
      bool b_due = b.thread == t && b.due_ms <= now_ms;
      return a_due != b_due ? a_due : a.due_ms < b.due_ms;
    });
    if (due == timers.end() || due->thread != t || due->due_ms > now_ms) {
      return true;
    }
    due->due_ms = now_ms + due->period_ms;
    sim_timer timer = *due;
    if (timer.proc) {
      auto time = static_cast<std::uint32_t>(now_ms);
      callout(lk, [&] { timer.proc(timer.window, wm_timer, timer.id, time); });
    } else {
      handle_message(lk, timer.window, wm_timer, timer.id, 0);
    }
  }
}

void state::pump_if_idle(lock& lk) {
  if (program_busy == 0 && hook_depth == 0 && on_main_thread()) {
    pump(lk, program_tid);
  }
}

std::optional<std::uint64_t> state::next_due(thread_id t) const {
  std::optional<std::uint64_t> next;
  if (!scheduled.empty()) {
    next = scheduled.begin()->first;
  }
  for (const sim_timer& timer : timers) {
    if (timer.thread == t && (!next || timer.due_ms < *next)) {
      next = timer.due_ms;
    }
  }
  return next;
}

void state::run_scheduled_until(lock& lk, std::uint64_t target, const std::function<bool()>& stop) {
  while (!scheduled.empty() && scheduled.begin()->first <= target && !(stop && stop())) {
    auto first = scheduled.begin();
    now_ms = std::max(now_ms, first->first);
    std::function<void()> f = std::move(first->second);
    scheduled.erase(first);
    cv.notify_all();
    lk.unlock();
    struct relock {
      lock& l;
      ~relock() { l.lock(); }
    } again{lk};
    f();
  }
}

void state::advance_to(lock& lk, std::uint64_t target, bool run_program) {
  if (!run_program) {
    run_scheduled_until(lk, target, {});
  } else {
    for (;;) {
      pump(lk, program_tid);
      std::optional<std::uint64_t> next = next_due(program_tid);
      if (!next || *next > target) {
        break;
      }
      now_ms = std::max(now_ms, *next);
      cv.notify_all();
      run_scheduled_until(lk, now_ms, {});
    }
  }
  now_ms = std::max(now_ms, target);
  cv.notify_all();
  if (run_program) {
    pump(lk, program_tid);
  }
}

void state::clipboard_changed_notice() {
  for (std::uintptr_t listener : clipboard_listeners) {
    post(hwnd{listener}, 0, wm_clipboardupdate, 0, 0);
  }
}

void state::app_copy(std::u16string text, hwnd window) {
  if (clipboard_held_by_other || clipboard_open_by) {
    return;
  }
  clipboard.clear();
  clipboard_owner = window;
  clipboard[cf_unicodetext] = text_bytes(text);
  clipboard_sequence += 2;
  clipboard_changed_notice();
}

namespace {

constexpr std::uint32_t bitmap_forms[] = {cf_dib, cf_dibv5, cf_bitmap};

}  // namespace

std::vector<std::uint32_t> state::offered_clipboard_formats() const {
  std::vector<std::uint32_t> formats;
  for (const auto& [format, data] : clipboard) {
    formats.push_back(format);
  }
  const bool has_bitmap = std::any_of(std::begin(bitmap_forms), std::end(bitmap_forms),
                                      [&](std::uint32_t f) { return clipboard.count(f); });
  for (const std::uint32_t format : bitmap_forms) {
    if (has_bitmap && !clipboard.count(format)) {
      formats.push_back(format);
    }
  }
  return formats;
}

const std::vector<std::uint8_t>* state::offered_clipboard_data(std::uint32_t format) const {
  auto it = clipboard.find(format);
  if (it != clipboard.end()) {
    return &it->second;
  }
  if (std::find(std::begin(bitmap_forms), std::end(bitmap_forms), format) == std::end(bitmap_forms)) {
    return nullptr;
  }
  for (const std::uint32_t source : bitmap_forms) {
    it = clipboard.find(source);
    if (it != clipboard.end()) {
      return &it->second;
    }
  }
  return nullptr;
}

}  // namespace os::sim
