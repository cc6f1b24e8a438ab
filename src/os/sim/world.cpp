/*
 * Implements the world facade over one shared state object. Each method takes the state's lock,
 * then reads or changes the simulated desktop: the clock, processes, threads, windows, layouts,
 * input, clipboard, registry and HTML windows, plus switches that make operations fail. Where a
 * change can wake the program, the method calls pump_if_idle before returning, still holding the
 * lock. Program callbacks run in one of two ways. Some go through state::callout, which is given
 * the lock. Others are copied out under the lock and called after it is released, as reset,
 * close_html_window and the recovery and exception hooks do. A few accessors return references
 * into the recorded vectors without locking.
 */
#include "os/sim/world.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "base/utf.h"
#include "os/html_window_operations.h"
#include "os/keys.h"
#include "os/sim/state.h"
#include "os/sim/us_layout.h"

namespace os::sim {
namespace {

// Builds an eight-digit layout id from the high 16 bits of the layout handle, after four zero
// digits. For example, a high word of 0x0409 gives u"00000409". The buffer has a ninth char for
// the NUL that snprintf writes, and only the eight digits are copied.
std::u16string default_klid(hkl layout) {
  char text[9];
  std::snprintf(text, sizeof text, "0000%04X", static_cast<unsigned>((layout.value() >> 16) & 0xFFFF));
  return std::u16string(text, text + 8);
}

// Makes the key and the missing keys above it, as another program would: the key that holds the first one
// made hears of the new name.
registry_node* create_key_heard(state& s, const registry_tree::key_path& path) {
  // Walks up to the nearest existing ancestor, but never pops below a one-element path. Example:
  // when creating A\B\C with only A present, holder ends at A, and A is the key that gets the
  // name-change notice.
  registry_tree::key_path holder = path;
  while (holder.size() > 1 && !s.registry.find(holder)) {
    holder.pop_back();
  }
  registry_node* node = s.registry.create(path);
  // A path that already existed leaves holder as long as path, so no notice is sent. A failed
  // create also sends nothing.
  if (node && holder.size() < path.size()) {
    s.signal_events(s.registry.changed(holder, reg_notify_change_name));
  }
  return node;
}

}  // namespace

// The state is brought to its reset contents under the lock before the world is used.
world::world() : state_(std::make_unique<state>()) {
  lock lk = state_->take();
  state_->reset_locked();
}

world::~world() = default;

// Never destroyed: objects released at process exit (hook holders, the application object of the crash
// handlers) still reach the desktop from their destructors.
world& desktop() {
  // C++ initializes a function-local static once, even when several threads call at the same time,
  // so every caller gets the same world.
  static world* const the_desktop = new world();
  return *the_desktop;
}

void world::reset() {
  // The HTML windows are swapped out under the lock, and their destroyed callbacks run after it is
  // released. That way, a callback that calls back into the world does not find the lock held. The
  // rest of the state is reset afterwards under a new lock.
  std::map<std::uintptr_t, html_window_state> html_windows;
  {
    lock lk = state_->take();
    html_windows.swap(state_->html_windows);
  }
  for (auto& [id, window] : html_windows) {
    if (window.callbacks.destroyed) {
      window.callbacks.destroyed();
    }
  }
  html_windows.clear();
  lock lk = state_->take();
  state_->reset_locked();
}

std::uint64_t world::now_ms() const {
  lock lk = state_->take();
  return state_->now_ms;
}

void world::advance(std::uint32_t ms) {
  lock lk = state_->take();
  // idle is true only when no program work is in progress and the caller is on the main thread. It
  // is computed once, before the clock moves to now_ms + ms.
  bool idle = state_->program_busy == 0 && state_->on_main_thread();
  state_->advance_to(lk, state_->now_ms + ms, idle);
}

void world::schedule(std::uint32_t delay_ms, std::function<void()> f) {
  lock lk = state_->take();
  // The due time is now_ms + delay_ms at the time of the call. Nothing runs here; the function
  // waits in scheduled until the clock is advanced past that time.
  state_->scheduled.emplace(state_->now_ms + delay_ms, std::move(f));
}

void world::set_keyboard_repeat(std::uint32_t delay_ms, std::uint32_t interval_ms) {
  lock lk = state_->take();
  state_->repeat_delay_ms = delay_ms;
  state_->repeat_interval_ms = interval_ms;
}

void world::refuse_injected_input(bool refused) {
  lock lk = state_->take();
  state_->injection_refused = refused;
}

void world::refuse_timers(int count) {
  lock lk = state_->take();
  state_->refused_timers = count;
}

std::size_t world::timer_count() const {
  lock lk = state_->take();
  return state_->timers.size();
}

std::size_t world::waiting_threads() const {
  lock lk = state_->take();
  return state_->waiting_threads;
}

void world::set_translator(std::shared_ptr<layout_translator> translator) {
  lock lk = state_->take();
  state_->translator = std::move(translator);
}

// The layout is added to the list only once, with a klid taken from its handle. set_layout_file is
// still called on every call, including repeats for a layout already listed.
void world::install_layout(hkl layout, const std::u16string& layout_file) {
  lock lk = state_->take();
  std::u16string klid = default_klid(layout);
  auto& layouts = state_->layouts;
  if (std::none_of(layouts.begin(), layouts.end(),
                   [&](const installed_layout& l) { return l.layout == layout; })) {
    layouts.push_back(installed_layout{layout, klid});
  }
  state_->set_layout_file(klid, layout_file);
}

// Replaces the whole list with the handles given, in order, duplicates included. Each entry's klid
// is derived again from its handle.
void world::set_installed_layouts(const std::vector<hkl>& layouts) {
  lock lk = state_->take();
  std::vector<installed_layout> list;
  for (hkl layout : layouts) {
    list.push_back(installed_layout{layout, default_klid(layout)});
  }
  state_->layouts = std::move(list);
}

std::vector<hkl> world::installed_layouts() const {
  lock lk = state_->take();
  std::vector<hkl> list;
  for (const installed_layout& l : state_->layouts) {
    list.push_back(l.layout);
  }
  return list;
}

// An unknown thread gives a default hkl rather than an error.
hkl world::thread_layout(thread_id thread) const {
  lock lk = state_->take();
  sim_thread* t = state_->thread(thread);
  return t ? t->layout : hkl{};
}

void world::set_thread_layout(thread_id thread, hkl layout) {
  lock lk = state_->take();
  if (sim_thread* t = state_->thread(thread)) {
    t->layout = layout;
  }
}

// Follows the keyboard focus window to its thread. No focus window, or an unknown thread, gives
// hkl{}.
hkl world::focus_layout() const {
  lock lk = state_->take();
  sim_window* w = state_->window(state_->keyboard_focus());
  sim_thread* t = w ? state_->thread(w->thread) : nullptr;
  return t ? t->layout : hkl{};
}

process_id world::program_process() const {
  lock lk = state_->take();
  return state_->program_pid;
}

thread_id world::program_thread() const {
  lock lk = state_->take();
  return state_->program_tid;
}

void world::set_debugger_present(bool present) {
  lock lk = state_->take();
  state_->debugger = present;
}

void world::set_file_version(const std::u16string& path, std::optional<file_version_numbers> version) {
  lock lk = state_->take();
  if (version) {
    state_->file_versions[path] = *version;
  } else {
    state_->file_versions.erase(path);
  }
}

process_id world::create_process(const std::u16string& image_path, bool openable) {
  lock lk = state_->take();
  // Process ids come from the same new_id source as window ids, so a process id and an hwnd value
  // never share a number.
  auto id = static_cast<process_id>(state_->new_id());
  state_->processes[id] = sim_process{image_path, openable, true};
  return id;
}

thread_id world::create_thread(process_id process) {
  lock lk = state_->take();
  return state_->add_thread(process);
}

hwnd world::create_window(thread_id thread, const window_spec& spec) {
  lock lk = state_->take();
  // An unknown thread gives a null hwnd, and no window is made.
  if (!state_->thread(thread)) {
    return hwnd{};
  }
  hwnd id{state_->new_id()};
  sim_window& w = state_->windows[id.value()];
  w.thread = thread;
  w.parent = spec.parent;
  w.title = spec.title;
  w.class_name = spec.class_name;
  w.frame = spec.frame;
  w.style = spec.style;
  w.ex_style = spec.ex_style;
  // A window without a text field keeps no field state; field() then reports an empty field_state.
  if (spec.text_field) {
    w.field = field_state{};
  }
  return id;
}

// Makes the process, then the thread, then the window, each needing the id made before it.
// set_foreground then brings the window to the front, and that can pump the program.
app world::create_app(const std::u16string& image_path, const std::u16string& title, bool text_field) {
  app a;
  a.process = create_process(image_path);
  a.thread = create_thread(a.process);
  window_spec spec;
  spec.title = title;
  spec.text_field = text_field;
  a.window = create_window(a.thread, spec);
  set_foreground(a.window);
  return a;
}

world::frame_host_app world::create_frame_host_app(const std::u16string& app_image_path,
                                                   const std::u16string& title) {
  frame_host_app result;
  // The frame window belongs to the host process, and the content window, its child, belongs to
  // the app's own process. The frame thread's GUI info names the frame as active and the content
  // as focused.
  result.frame = create_app(u"C:\\Windows\\System32\\ApplicationFrameHost.exe", title, false);
  {
    // The lock is taken only around this step because create_app and the create methods called
    // after it take the lock themselves.
    lock lk = state_->take();
    state_->window(result.frame.window)->class_name = u"ApplicationFrameWindow";
  }
  result.content.process = create_process(app_image_path);
  result.content.thread = create_thread(result.content.process);
  window_spec spec;
  spec.title = title;
  spec.class_name = u"Windows.UI.Core.CoreWindow";
  spec.parent = result.frame.window;
  result.content.window = create_window(result.content.thread, spec);
  gui_thread_info info;
  info.active = result.frame.window;
  info.focus = result.content.window;
  set_gui_thread_info(result.frame.thread, info);
  return result;
}

void world::destroy_window(hwnd window) {
  lock lk = state_->take();
  state_->destroy(lk, window);
}

void world::end_process(process_id process) {
  lock lk = state_->take();
  auto it = state_->processes.find(process);
  // An unknown process is ignored. A known process is marked dead even if it owns no windows.
  if (it == state_->processes.end()) {
    return;
  }
  it->second.alive = false;
  // The owned windows are collected first and destroyed after the loop, so the window map is not
  // being walked while destroy runs on it. Only live windows whose thread belongs to the process
  // are taken.
  std::vector<hwnd> owned;
  for (const auto& [id, w] : state_->windows) {
    sim_thread* t = state_->thread(w.thread);
    if (w.alive && t && t->process == process) {
      owned.push_back(hwnd{id});
    }
  }
  for (hwnd w : owned) {
    state_->destroy(lk, w);
  }
}

void world::set_foreground(hwnd window) {
  lock lk = state_->take();
  state_->bring_to_foreground(lk, window);
  state_->pump_if_idle(lk);
}

void world::set_focus(hwnd window) {
  // Focus is recorded on the window's own thread; an unknown window is ignored. Unlike
  // set_foreground, nothing is pumped.
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    state_->thread(w->thread)->focus = window;
  }
}

void world::set_gui_thread_info(thread_id thread, const gui_thread_info& info) {
  lock lk = state_->take();
  if (sim_thread* t = state_->thread(thread)) {
    t->gui_info = info;
  }
}

hwnd world::foreground() const {
  lock lk = state_->take();
  return state_->foreground;
}

void world::set_window_title(hwnd window, const std::u16string& title) {
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    w->title = title;
  }
}

void world::set_window_rect(hwnd window, rect frame) {
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    w->frame = frame;
  }
}

void world::set_window_ex_style(hwnd window, std::uint32_t ex_style) {
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    w->ex_style = ex_style;
  }
}

void world::set_screen_size(screen_size size) {
  lock lk = state_->take();
  state_->screen = size;
}

field_state world::field(hwnd window) const {
  lock lk = state_->take();
  sim_window* w = state_->window(window);
  return w && w->field ? *w->field : field_state{};
}

std::u16string world::text(hwnd window) const {
  return field(window).text;
}

void world::set_field(hwnd window, const std::u16string& text, std::size_t caret, std::size_t anchor) {
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    // Caret and anchor are clamped to the text length. For example, text of 3 characters with
    // caret 10 puts the caret at 3. This also gives a field to a window created without one, and
    // it resets the window's undo step.
    caret = std::min(caret, text.size());
    anchor = std::min(anchor, text.size());
    w->field = field_state{text, caret, anchor};
    w->undo = undo_step{};
  }
}

void world::set_field(hwnd window, const std::u16string& text) {
  // Puts both caret and anchor at the end, so nothing is selected.
  set_field(window, text, text.size(), text.size());
}

void world::set_sends_on_enter(hwnd window) {
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    w->sends_on_enter = true;
  }
}

std::vector<std::u16string> world::sent_messages(hwnd window) const {
  lock lk = state_->take();
  const sim_window* w = state_->window(window);
  return w ? w->sent : std::vector<std::u16string>();
}

void world::set_copy_delay(hwnd window, std::uint32_t ms) {
  lock lk = state_->take();
  if (sim_window* w = state_->window(window)) {
    w->copy_delay_ms = ms;
  }
}

void world::copy_by_application(hwnd window, const std::u16string& text) {
  lock lk = state_->take();
  state_->app_copy(text, window);
  state_->pump_if_idle(lk);
}

// Each character is pressed and released in full before the next one, with no rollover and no time
// passing between keys. A character with no US key throws, but only after the characters before it
// have already been typed.
void world::type(std::string_view utf8) {
  for (char16_t c : base::utf8_to_utf16(utf8)) {
    std::optional<us_key> key = us_key_for(c);
    if (!key) {
      throw std::invalid_argument("the US layout has no key for a character of the text");
    }
    // Left Shift (scan 0x2A) is pressed around a shifted key only when Shift is not already down.
    // A Shift held by the caller is therefore neither doubled nor released here.
    bool shift = key->shift && !key_down_now(vk_shift);
    if (shift) {
      scan_key(0x2A, false, false);
    }
    scan_key(key->scan, false, false);
    scan_key(key->scan, false, true);
    if (shift) {
      scan_key(0x2A, false, true);
    }
  }
}

void world::press(std::uint16_t vk) {
  // Each half goes in as its own input and pumps on its own, so the program can react to the press
  // before the release arrives.
  key_down(vk);
  key_up(vk);
}

void world::key_down(std::uint16_t vk) {
  lock lk = state_->take();
  raw_input input;
  // The E0 flag comes from the US virtual-key table, and the scan code from the state's lookup.
  // input.vk is then whatever normalized_vk returns for that vk, scan and flag, which may not be
  // vk itself.
  input.extended = is_extended_vk(vk);
  input.scan = state_->scan_of(lk, vk);
  input.vk = normalized_vk(vk, input.scan, input.extended);
  state_->deliver_physical(lk, input);
  state_->pump_if_idle(lk);
}

void world::key_up(std::uint16_t vk) {
  lock lk = state_->take();
  raw_input input;
  input.extended = is_extended_vk(vk);
  input.scan = state_->scan_of(lk, vk);
  input.vk = normalized_vk(vk, input.scan, input.extended);
  // Differs from key_down only in marking the input as a release.
  input.up = true;
  state_->deliver_physical(lk, input);
  state_->pump_if_idle(lk);
}

void world::scan_key(std::uint16_t scan, bool extended, bool up) {
  lock lk = state_->take();
  // Starts from the scan code, so the virtual key is whatever physical_key makes of it, not
  // something the caller chose.
  state_->deliver_physical(lk, state_->physical_key(lk, scan, extended, up));
  state_->pump_if_idle(lk);
}

void world::mouse(std::uint32_t message, std::int32_t x, std::int32_t y) {
  lock lk = state_->take();
  raw_input input;
  input.mouse = true;
  input.message = message;
  input.x = x;
  input.y = y;
  // Mouse input goes through deliver rather than deliver_physical, which all the key methods use.
  state_->deliver(lk, input);
  state_->pump_if_idle(lk);
}

bool world::key_down_now(std::uint16_t vk) const {
  lock lk = state_->take();
  return state_->down(vk);
}

const std::vector<input_batch>& world::input_batches() const {
  // Taken without the lock. The reference points at the live record, so later input and
  // clear_records change what it shows.
  return state_->batches;
}

const std::vector<delivered_key>& world::delivered_keys() const {
  return state_->delivered;
}

void world::clear_records() {
  lock lk = state_->take();
  state_->batches.clear();
  state_->delivered.clear();
}

std::size_t world::hook_count(int id) const {
  // Counts the hooks installed with this id; none gives 0.
  lock lk = state_->take();
  return static_cast<std::size_t>(std::count_if(state_->hooks.begin(), state_->hooks.end(),
                                                [&](const sim_hook& h) { return h.id == id; }));
}

std::uint32_t world::hook_timeouts(hhook hook) const {
  lock lk = state_->take();
  for (const sim_hook& h : state_->hooks) {
    // An unknown hook gives 0, the same as a hook that never timed out.
    if (h.handle == hook.value()) {
      return h.timeouts;
    }
  }
  return 0;
}

std::optional<std::u16string> world::clipboard_text() const {
  lock lk = state_->take();
  // Reads format 13 straight from the stored map, the same format set_clipboard_text writes. Other
  // readers below go through the offered formats instead.
  auto it = state_->clipboard.find(13);
  if (it == state_->clipboard.end()) {
    return std::nullopt;
  }
  return bytes_text(it->second);
}

void world::set_clipboard_text(const std::u16string& text) {
  set_clipboard_data(13, text_bytes(text));
}

void world::set_clipboard_data(std::uint32_t format, std::vector<std::uint8_t> data) {
  set_clipboard_content({{format, std::move(data)}});
}

void world::set_clipboard_content(clipboard_content formats) {
  lock lk = state_->take();
  // All formats are replaced at once. A format that appears twice in the list keeps its last data,
  // because each entry is assigned into the map.
  state_->clipboard.clear();
  for (auto& [format, data] : formats) {
    state_->clipboard[format] = std::move(data);
  }
  // The owner is cleared and the sequence number moves on by 2 before watchers are told, so they
  // see the new number.
  state_->clipboard_owner = hwnd();
  state_->clipboard_sequence += 2;
  state_->clipboard_changed_notice();
  state_->pump_if_idle(lk);
}

std::optional<std::vector<std::uint8_t>> world::clipboard_data(std::uint32_t format) const {
  lock lk = state_->take();
  // Answers from the formats the state offers, not from the map that clipboard_text reads.
  const std::vector<std::uint8_t>* data = state_->offered_clipboard_data(format);
  if (!data) {
    return std::nullopt;
  }
  return *data;
}

std::vector<std::uint32_t> world::clipboard_formats() const {
  lock lk = state_->take();
  std::vector<std::uint32_t> formats = state_->offered_clipboard_formats();
  std::sort(formats.begin(), formats.end());
  return formats;
}

world::clipboard_content world::clipboard_content_now() const {
  lock lk = state_->take();
  clipboard_content content;
  for (const std::uint32_t format : state_->offered_clipboard_formats()) {
    content.emplace_back(format, *state_->offered_clipboard_data(format));
  }
  // The pairs are sorted by format, so the order does not depend on map order.
  std::sort(content.begin(), content.end());
  return content;
}

std::uint32_t world::clipboard_sequence() const {
  lock lk = state_->take();
  return state_->clipboard_sequence;
}

void world::hold_clipboard(bool held) {
  lock lk = state_->take();
  state_->clipboard_held_by_other = held;
}

void world::refuse_memory_blocks(int count) {
  lock lk = state_->take();
  state_->refused_memory_blocks = count;
}

std::size_t world::memory_blocks() const {
  lock lk = state_->take();
  return state_->memory_blocks.size();
}

void world::registry_set(hkey root,
                         const std::u16string& path,
                         const std::u16string& name,
                         registry_value value) {
  lock lk = state_->take();
  std::optional<registry_tree::key_path> key = state_->registry.resolve(root, path);
  // A root and path that do not resolve are ignored, and no key is made.
  if (!key) {
    return;
  }
  // Missing keys are created first, with a name notice to the nearest existing ancestor. The value
  // then replaces any value of the same name, and the key itself gets a last-set notice.
  if (registry_node* node = create_key_heard(*state_, *key)) {
    node->values[name] = std::move(value);
    state_->signal_events(state_->registry.changed(*key, reg_notify_change_last_set));
  }
}

void world::registry_set_string(hkey root,
                                const std::u16string& path,
                                const std::u16string& name,
                                const std::u16string& text) {
  registry_set(root, path, name, registry_value{reg_sz, text_bytes(text)});
}

void world::registry_set_dword(hkey root,
                               const std::u16string& path,
                               const std::u16string& name,
                               std::uint32_t number) {
  registry_set(root, path, name, dword_value(number));
}

std::optional<registry_value> world::registry_get(hkey root,
                                                  const std::u16string& path,
                                                  const std::u16string& name) const {
  lock lk = state_->take();
  const registry_value* value = state_->registry_at(root, path, name);
  return value ? std::optional<registry_value>(*value) : std::nullopt;
}

std::optional<std::u16string> world::registry_get_string(hkey root,
                                                         const std::u16string& path,
                                                         const std::u16string& name) const {
  std::optional<registry_value> value = registry_get(root, path, name);
  // Only string and expandable-string values are read as text. Any other type, such as a DWORD,
  // gives nullopt.
  if (!value || (value->type != reg_sz && value->type != reg_expand_sz)) {
    return std::nullopt;
  }
  return bytes_text(value->data);
}

bool world::registry_key_exists(hkey root, const std::u16string& path) const {
  lock lk = state_->take();
  std::optional<registry_tree::key_path> key = state_->registry.resolve(root, path);
  return key && state_->registry.find(*key);
}

void world::registry_create_key(hkey root, const std::u16string& path) {
  lock lk = state_->take();
  if (std::optional<registry_tree::key_path> key = state_->registry.resolve(root, path)) {
    // Uses the same creation path as registry_set, so watchers hear of new keys, but no value is
    // written and no last-set notice goes out.
    create_key_heard(*state_, *key);
  }
}

void world::registry_remove_key(hkey root, const std::u16string& path) {
  lock lk = state_->take();
  std::optional<registry_tree::key_path> key = state_->registry.resolve(root, path);
  // Notices go out only when remove succeeds. Events reached through orphan are signalled, then
  // the path is popped so the parent gets a name-change notice.
  if (key && state_->registry.remove(*key, true)) {
    state_->signal_events(state_->registry.orphan(*key));
    key->pop_back();
    state_->signal_events(state_->registry.changed(*key, reg_notify_change_name));
  }
}

void world::registry_limit_access(hkey root, const std::u16string& path, std::uint32_t allowed) {
  lock lk = state_->take();
  std::optional<registry_tree::key_path> key = state_->registry.resolve(root, path);
  // Creates the key when it is missing but, unlike create_key_heard, sends no notice.
  if (registry_node* node = key ? state_->registry.create(*key) : nullptr) {
    node->allowed_access = allowed;
  }
}

void world::hold_named_mutex(const std::u16string& name) {
  lock lk = state_->take();
  // Each call adds one hold to the name's count, which starts at zero, so a name held twice has a
  // count of 2.
  ++state_->mutexes[name];
}

std::optional<mutex_record> world::named_mutex(const std::u16string& name) const {
  lock lk = state_->take();
  auto it = state_->mutexes.find(name);
  if (it == state_->mutexes.end()) {
    return std::nullopt;
  }
  return mutex_record{it->first, it->second};
}

std::optional<std::size_t> world::file_operations_at_close(const std::u16string& name) const {
  lock lk = state_->take();
  const auto it = state_->file_operations_at_close.find(name);
  return it == state_->file_operations_at_close.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

void world::set_user(const std::string& user_name) {
  lock lk = state_->take();
  state_->user_name = user_name;
}

std::uint32_t world::sticky_keys_flags() const {
  lock lk = state_->take();
  return state_->sticky_flags;
}

void world::set_sticky_keys_flags(std::uint32_t flags) {
  lock lk = state_->take();
  state_->sticky_flags = flags;
}

void world::fail_sticky_keys(bool get_fails, bool set_fails) {
  lock lk = state_->take();
  state_->sticky_get_fails = get_fails;
  state_->sticky_set_fails = set_fails;
}

int world::language_toggle_notices() const {
  lock lk = state_->take();
  return state_->language_toggle_notices;
}

void world::set_app_data_folder(const std::u16string& path) {
  lock lk = state_->take();
  state_->app_data = path;
}

const std::vector<message_box_record>& world::message_boxes() const {
  return state_->message_boxes;
}

std::vector<tray_icon_data> world::tray_icons() const {
  lock lk = state_->take();
  std::vector<tray_icon_data> icons;
  // Copies the icons in the order of their map keys.
  for (const auto& [key, data] : state_->tray_icons) {
    icons.push_back(data);
  }
  return icons;
}

void world::fail_tray_icons(bool fail) {
  lock lk = state_->take();
  state_->tray_fails = fail;
}

std::u16string world::icon_text(hicon icon) const {
  lock lk = state_->take();
  auto it = state_->icons.find(icon.value());
  // An icon that is not known gives an empty string.
  return it == state_->icons.end() ? std::u16string() : it->second;
}

const std::vector<tracked_menu>& world::tracked_menus() const {
  return state_->tracked_menus;
}

const std::vector<std::u16string>& world::opened_addresses() const {
  return state_->opened_addresses;
}

void world::set_cursor_position(point at) {
  lock lk = state_->take();
  state_->cursor = at;
}

bool world::run_recovery_callback() {
  // The callback is copied under the lock and called after it is released, so it may call the
  // world. The return value tells whether a callback was registered.
  recovery_callback callback = nullptr;
  {
    lock lk = state_->take();
    callback = state_->recovery;
  }
  if (callback) {
    callback();
  }
  return callback != nullptr;
}

std::optional<std::int32_t> world::run_exception_filter() {
  exception_filter filter = nullptr;
  {
    lock lk = state_->take();
    filter = state_->filter;
  }
  // As with the recovery callback, the filter runs with the lock released. nullopt means no filter
  // is set.
  return filter ? std::optional<std::int32_t>(filter()) : std::nullopt;
}

const std::vector<html_window_record>& world::html_windows() const {
  return state_->html_records;
}

std::optional<html::value> world::html_script_call(hwnd window,
                                                   const std::string& name,
                                                   const std::vector<html::value>& arguments) {
  // Window operations are handled by the world itself and never reach the page's script callback.
  if (html::is_window_operation(name)) {
    return html_window_operation(window, name, arguments);
  }
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  if (it == state_->html_windows.end() || !it->second.callbacks.script_call) {
    return std::nullopt;
  }
  // The callback is copied before callout runs it. nullopt can mean there is no such window or
  // callback, or that the callback itself returned nullopt.
  auto call = it->second.callbacks.script_call;
  std::optional<html::value> result;
  state_->callout(lk, [&] { result = call(name, arguments); });
  state_->pump_if_idle(lk);
  return result;
}

std::optional<html::value> world::html_window_operation(hwnd window,
                                                        const std::string& name,
                                                        const std::vector<html::value>& arguments) {
  // The operation is parsed before the lock is taken. An unknown window, or a name and arguments
  // that do not parse, gives nullopt. Every handled operation answers true.
  const std::optional<html::window_operation> operation = html::window_operation_of(name, arguments);
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  if (it == state_->html_windows.end() || !operation) {
    return std::nullopt;
  }
  html_frame_record& frame = it->second.frame;
  if (const auto* move = std::get_if<html::move_window_operation>(&*operation)) {
    frame.x = move->x;
    frame.y = move->y;
    frame.width = move->width;
    frame.height = move->height;
  } else if (std::holds_alternative<html::show_window_operation>(*operation)) {
    frame.shown = true;
  } else if (const auto* topmost = std::get_if<html::set_topmost_operation>(&*operation)) {
    frame.topmost = topmost->on;
  } else if (const auto* shape = std::get_if<html::set_shape_operation>(&*operation)) {
    frame.shape = {shape->x, shape->y, shape->width, shape->height, shape->radius};
  } else if (std::holds_alternative<html::start_move_operation>(*operation)) {
    ++frame.moves_started;
  } else if (const auto* open = std::get_if<html::open_address_operation>(&*operation)) {
    // The lock is released because html_open_address takes it itself.
    lk.unlock();
    html_open_address(window, open->address);
  } else {
    // Any operation not matched above closes the window. The lock is released first because
    // close_html_window takes it itself.
    lk.unlock();
    close_html_window(window);
  }
  return html::value{true};
}

std::optional<html_frame_record> world::html_frame(hwnd window) const {
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  return it == state_->html_windows.end() ? std::nullopt : std::optional(it->second.frame);
}

void world::set_html_function_result(const std::string& name, std::optional<html::value> result) {
  lock lk = state_->take();
  state_->html_results[name] = std::move(result);
}

std::vector<html_function_call> world::html_function_calls(hwnd window) const {
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  // An unknown window gives an empty list of calls.
  return it == state_->html_windows.end() ? std::vector<html_function_call>() : it->second.calls;
}

std::optional<std::vector<std::uint8_t>> world::html_load_resource(hwnd window,
                                                                   const std::u16string& address) {
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  if (it == state_->html_windows.end() || !it->second.callbacks.load_resource) {
    return std::nullopt;
  }
  auto load = it->second.callbacks.load_resource;
  std::optional<std::vector<std::uint8_t>> bytes;
  // Unlike script calls and open_address, no pump follows this callout.
  state_->callout(lk, [&] { bytes = load(address); });
  return bytes;
}

void world::html_open_address(hwnd window, const std::u16string& address) {
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  if (it == state_->html_windows.end() || !it->second.callbacks.open_address) {
    return;
  }
  auto open = it->second.callbacks.open_address;
  state_->callout(lk, [&] { open(address); });
  state_->pump_if_idle(lk);
}

void world::refuse_html_windows(bool refused) {
  lock lk = state_->take();
  state_->html_windows_refused = refused;
}

void world::close_html_window(hwnd window) {
  lock lk = state_->take();
  auto it = state_->html_windows.find(window.value());
  if (it == state_->html_windows.end()) {
    return;
  }
  // The destroyed callback is copied before the entry is erased, because the erase frees the
  // callback held in the entry. By the time it runs, the window is gone both from html_windows and
  // as a window.
  std::function<void()> destroyed = it->second.callbacks.destroyed;
  state_->html_windows.erase(it);
  state_->destroy(lk, window);
  if (destroyed) {
    state_->callout(lk, destroyed);
  }
  state_->pump_if_idle(lk);
}

}  // namespace os::sim
