#include <algorithm>

#include "os/clipboard.h"
#include "os/keys.h"
#include "os/messages.h"
#include "os/sim/field_edit.h"
#include "os/sim/state.h"
#include "os/sim/us_layout.h"

// The road of a key: hooks first, then the system (key state, the layout-switch hotkey), then the application
// whose window has the keyboard focus.
namespace os::sim {
namespace {

constexpr std::uint32_t default_hook_timeout_ms = 300;
constexpr std::uint32_t removing_timeouts = 11;

bool is_menu(std::uint16_t vk) {
  return vk == vk_lmenu || vk == vk_rmenu;
}

bool is_high_surrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The next caret position of a cursor key, stepping over surrogate pairs as one character.
std::size_t moved_caret(const field_state& f, std::uint16_t vk) {
  switch (vk) {
    case vk_left:
      if (f.caret == 0) {
        return 0;
      }
      if (f.caret >= 2 && is_low_surrogate(f.text[f.caret - 1]) && is_high_surrogate(f.text[f.caret - 2])) {
        return f.caret - 2;
      }
      return f.caret - 1;
    case vk_right:
      if (f.caret >= f.text.size()) {
        return f.text.size();
      }
      if (f.caret + 1 < f.text.size() && is_high_surrogate(f.text[f.caret]) &&
          is_low_surrogate(f.text[f.caret + 1])) {
        return f.caret + 2;
      }
      return f.caret + 1;
    case vk_home:
      return f.line_start();
    default:
      return f.line_end();
  }
}

// The generic key a left or right modifier belongs to, or 0.
std::uint16_t generic_of(std::uint16_t vk) {
  switch (vk) {
    case vk_lshift:
    case vk_rshift:
      return vk_shift;
    case vk_lcontrol:
    case vk_rcontrol:
      return vk_control;
    case vk_lmenu:
    case vk_rmenu:
      return vk_menu;
    default:
      return 0;
  }
}

}  // namespace

std::shared_ptr<layout_translator> state::active_translator() const {
  static const auto built_in = std::make_shared<us_translator>();
  return translator ? translator : built_in;
}

std::uint16_t normalized_vk(std::uint16_t vk, std::uint16_t scan, bool extended) {
  switch (vk) {
    case vk_shift:
      return scan == 0x36 ? vk_rshift : vk_lshift;
    case vk_control:
      return extended ? vk_rcontrol : vk_lcontrol;
    case vk_menu:
      return extended ? vk_rmenu : vk_lmenu;
    default:
      return vk;
  }
}

raw_input state::physical_key(lock& lk, std::uint16_t scan, bool extended, bool up) {
  std::shared_ptr<layout_translator> tr = active_translator();
  hkl layout;
  if (sim_window* w = window(keyboard_focus())) {
    if (sim_thread* t = thread(w->thread)) {
      layout = t->layout;
    }
  }
  std::uint16_t vk = 0;
  callout(lk, [&] { vk = tr->virtual_key(layout, scan, extended); });
  raw_input input;
  input.vk = normalized_vk(vk, scan, extended);
  input.scan = scan;
  input.extended = extended;
  input.up = up;
  return input;
}

std::uint16_t state::scan_of(lock& lk, std::uint16_t vk) {
  std::shared_ptr<layout_translator> tr = active_translator();
  hkl layout;
  if (sim_window* w = window(keyboard_focus())) {
    if (sim_thread* t = thread(w->thread)) {
      layout = t->layout;
    }
  }
  std::uint16_t scan = 0;
  callout(lk, [&] { scan = tr->map_virtual_key(layout, vk, mapvk_vk_to_vsc); });
  return scan;
}

bool state::waits_for_hook_thread() const {
  return program_busy > 0 && hook_depth == 0 && on_main_thread() && !hooks.empty();
}

void state::deliver(lock& lk, raw_input input) {
  if (processing_input || !pending_input.empty() || waits_for_hook_thread()) {
    pending_input.push_back(input);
    return;
  }
  handle_queue(lk, input);
}

void state::deliver_waiting(lock& lk) {
  if (processing_input || pending_input.empty()) {
    return;
  }
  const raw_input first = pending_input.front();
  pending_input.pop_front();
  handle_queue(lk, first);
}

void state::handle_queue(lock& lk, const raw_input& first) {
  processing_input = true;
  struct finish {
    state& s;
    ~finish() { s.processing_input = false; }
  } done{*this};
  process_input(lk, first);
  while (!pending_input.empty()) {
    raw_input next = pending_input.front();
    pending_input.pop_front();
    process_input(lk, next);
  }
}

void state::deliver_physical(lock& lk, const raw_input& input) {
  const bool same_key = repeating && repeating->scan == input.scan && repeating->extended == input.extended;
  if (!input.up && !same_key) {
    ++repeat_generation;
    repeating = input;
    if (repeat_delay_ms != 0) {
      const std::uint64_t generation = repeat_generation;
      scheduled.emplace(now_ms + repeat_delay_ms, [this, generation] { repeat_key(generation); });
    }
  } else if (input.up && same_key) {
    ++repeat_generation;
    repeating.reset();
  }
  deliver(lk, input);
}

void state::repeat_key(std::uint64_t generation) {
  lock lk = take();
  if (generation != repeat_generation || !repeating) {
    return;
  }
  const raw_input input = *repeating;
  scheduled.emplace(now_ms + repeat_interval_ms, [this, generation] { repeat_key(generation); });
  // A repeat due while the system still handles or holds earlier input is left out, so that hooks slower
  // than the repeat rate do not keep the system busy with repeats for ever.
  if (processing_input || !pending_input.empty() || waits_for_hook_thread()) {
    return;
  }
  deliver(lk, input);
  pump_if_idle(lk);
}

void state::process_input(lock& lk, const raw_input& input) {
  auto time = static_cast<std::uint32_t>(now_ms);
  if (input.mouse) {
    mouse_hook_record record{input.x, input.y, 0, input.injected ? 1u : 0u, time, input.extra_info};
    run_hooks(lk, wh_mouse_ll, input.message, reinterpret_cast<std::intptr_t>(&record));
    return;
  }
  bool alt = is_menu(input.vk) ? !input.up : down(vk_menu);
  bool ctrl = down(vk_control);
  std::uint32_t flags = (input.extended ? llkhf_extended : 0) | (input.injected ? llkhf_injected : 0) |
                        (alt ? llkhf_altdown : 0) | (input.up ? llkhf_up : 0);
  keyboard_hook_record record{input.vk, input.scan, flags, time, input.extra_info};
  std::uint32_t message = 0;
  if (input.up) {
    message = alt && !ctrl && !is_menu(input.vk) ? wm_syskeyup : wm_keyup;
  } else {
    message = alt && !ctrl ? wm_syskeydown : wm_keydown;
  }
  if (run_hooks(lk, wh_keyboard_ll, message, reinterpret_cast<std::intptr_t>(&record))) {
    system_key(lk, input);
  }
}

bool state::run_hooks(lock& lk, int id, std::uintptr_t wparam, std::intptr_t lparam) {
  hook_chain chain;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    if (it->id == id) {
      chain.handles.push_back(it->handle);
    }
  }
  if (chain.handles.empty()) {
    return true;
  }
  chain.nested_ms.resize(chain.handles.size());
  chain.next_results.resize(chain.handles.size());
  chain.wparam = wparam;
  chain.lparam = lparam;
  chains.push_back(&chain);
  struct pop {
    state& s;
    ~pop() { s.chains.pop_back(); }
  } popped{*this};
  return call_hook(lk, chain, 0) == 0;
}

std::uint32_t state::hook_timeout_ms() const {
  const registry_value* value =
      registry_at(hkey_current_user, u"Control Panel\\Desktop", u"LowLevelHooksTimeout");
  if (!value || value->type != reg_dword || value->data.size() != 4) {
    return default_hook_timeout_ms;
  }
  return static_cast<std::uint32_t>(value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                                    (static_cast<std::uint32_t>(value->data[3]) << 24));
}

std::intptr_t state::call_hook(lock& lk, hook_chain& chain, std::size_t level) {
  auto installed = [&](std::uintptr_t handle) {
    return std::find_if(hooks.begin(), hooks.end(), [&](const sim_hook& h) { return h.handle == handle; });
  };
  while (level < chain.handles.size() && installed(chain.handles[level]) == hooks.end()) {
    ++level;
  }
  if (level >= chain.handles.size()) {
    return 0;
  }
  hook_proc proc = installed(chain.handles[level])->proc;
  std::size_t outer = chain.current;
  chain.current = level;
  chain.nested_ms[level] = 0;
  chain.next_results[level].reset();
  std::uint64_t start = now_ms;
  std::intptr_t result = 0;
  {
    ++hook_depth;
    struct leave {
      state& s;
      hook_chain& c;
      std::size_t outer;
      ~leave() {
        --s.hook_depth;
        c.current = outer;
      }
    } left{*this, chain, outer};
    callout(lk, [&] { result = proc(hc_action, chain.wparam, chain.lparam); });
  }
  std::uint64_t elapsed = now_ms - start - chain.nested_ms[level];
  if (elapsed > hook_timeout_ms()) {
    auto hook = installed(chain.handles[level]);
    if (hook != hooks.end() && ++hook->timeouts >= removing_timeouts) {
      hooks.erase(hook);
    }
    result = chain.next_results[level] ? *chain.next_results[level] : call_hook(lk, chain, level + 1);
  }
  return result;
}

void state::system_key(lock& lk, const raw_input& input) {
  std::uint16_t vk = input.vk;
  bool was_down = down(vk);
  if (input.up) {
    keys[vk] &= static_cast<std::uint8_t>(~0x80);
  } else {
    if (!was_down) {
      keys[vk] ^= 0x01;
    }
    keys[vk] |= 0x80;
  }
  if (std::uint16_t generic = generic_of(vk)) {
    std::uint16_t left = generic == vk_shift ? vk_lshift : generic == vk_control ? vk_lcontrol : vk_lmenu;
    bool generic_was_down = down(generic);
    bool now_down = down(left) || down(static_cast<std::uint16_t>(left + 1));
    if (now_down && !generic_was_down) {
      keys[generic] ^= 0x01;
    }
    keys[generic] = static_cast<std::uint8_t>((keys[generic] & 0x01) | (now_down ? 0x80 : 0));
  }
  delivered.push_back(delivered_key{vk, input.scan, input.up, input.injected, input.extra_info});
  if (layout_toggle(vk, input.up) || input.up) {
    return;
  }
  hwnd target = keyboard_focus();
  sim_window* w = window(target);
  if (w && w->field) {
    field_key(lk, target, input);
  }
}

bool state::layout_toggle(std::uint16_t vk, bool up) {
  std::u16string setting = u"1";
  for (const char16_t* name : {u"Language Hotkey", u"Hotkey"}) {
    if (const registry_value* value = registry_at(hkey_current_user, u"Keyboard Layout\\Toggle", name)) {
      if (value->type == reg_sz || value->type == reg_expand_sz) {
        setting = bytes_text(value->data);
        break;
      }
    }
  }
  if (setting == u"4") {
    if (vk == vk_oem_3 && !up && !down(vk_shift) && !down(vk_control) && !down(vk_menu)) {
      switch_focus_layout();
      return true;
    }
    return false;
  }
  if (setting != u"1" && setting != u"2") {
    return false;
  }
  bool alt_shift = setting == u"1";
  bool first = alt_shift ? vk == vk_lmenu : vk == vk_lcontrol || vk == vk_rcontrol;
  bool second = vk == vk_lshift || vk == vk_rshift;
  if (!up) {
    bool first_down = alt_shift ? down(vk_lmenu) : down(vk_control);
    if (!first && !second) {
      toggle_armed = false;
    } else if (first_down && down(vk_shift)) {
      toggle_armed = true;
    }
  } else if ((first || second) && toggle_armed) {
    toggle_armed = false;
    switch_focus_layout();
  }
  return false;
}

void state::switch_focus_layout() {
  sim_window* w = window(keyboard_focus());
  sim_thread* t = w ? thread(w->thread) : nullptr;
  if (!t || layouts.empty()) {
    return;
  }
  auto it = std::find_if(layouts.begin(), layouts.end(),
                         [&](const installed_layout& l) { return l.layout == t->layout; });
  t->layout =
      it == layouts.end() || std::next(it) == layouts.end() ? layouts.front().layout : std::next(it)->layout;
}

key_modifiers state::modifiers() const {
  return key_modifiers{down(vk_shift), down(vk_control), down(vk_menu), (keys[vk_capital] & 0x01) != 0};
}

void state::field_key(lock& lk, hwnd target, const raw_input& input) {
  sim_window* w = window(target);
  field_state& f = *w->field;
  key_modifiers m = modifiers();
  std::uint16_t vk = input.vk;
  if (vk == vk_packet) {
    // An edit control takes a tab and a line break as text; any other control character types nothing.
    const auto unit = static_cast<char16_t>(input.scan);
    if ((unit >= 0x20 && unit != 0x7F) || unit == u'\t' || unit == u'\r' || unit == u'\n') {
      edit_field(f, w->undo, std::u16string(1, unit));
    }
    return;
  }
  if (m.ctrl && !m.alt) {
    if (vk == 'C') {
      std::u16string selected = f.selected();
      if (selected.empty() || (w->style & es_password)) {
        return;
      }
      if (w->copy_delay_ms == 0) {
        app_copy(selected, target);
      } else {
        scheduled.emplace(now_ms + w->copy_delay_ms, [this, selected, target] {
          lock again = take();
          app_copy(selected, target);
        });
      }
    } else if (vk == 'Z') {
      undo_field(f, w->undo);
    } else if (vk == 'V' && !clipboard_open_by && !clipboard_held_by_other) {
      auto text = clipboard.find(cf_unicodetext);
      if (text != clipboard.end()) {
        edit_field(f, w->undo, bytes_text(text->second));
      }
    }
    return;
  }
  if (m.alt && !m.ctrl) {
    return;
  }
  switch (vk) {
    case vk_back:
      if (f.caret == f.anchor && f.caret > 0) {
        f.anchor = moved_caret(f, vk_left);
      }
      edit_field(f, w->undo, u"");
      return;
    case vk_left:
    case vk_right:
    case vk_home:
    case vk_end:
      if (m.shift) {
        f.caret = moved_caret(f, vk);
      } else if (f.caret != f.anchor && (vk == vk_left || vk == vk_right)) {
        f.caret = f.anchor = vk == vk_left ? std::min(f.caret, f.anchor) : std::max(f.caret, f.anchor);
      } else {
        f.caret = f.anchor = moved_caret(f, vk);
      }
      return;
    case vk_delete:
      if (f.caret == f.anchor) {
        f.anchor = moved_caret(f, vk_right);
      }
      edit_field(f, w->undo, u"");
      return;
    case vk_return:
      if (w->sends_on_enter && !m.shift) {
        w->sent.push_back(f.text);
        f = field_state{};
        w->undo = undo_step{};
      } else {
        edit_field(f, w->undo, u"\n");
      }
      return;
    case vk_tab:
      edit_field(f, w->undo, u"\t");
      return;
    default:
      break;
  }
  std::shared_ptr<layout_translator> tr = active_translator();
  thread_id tid = w->thread;
  hkl layout = thread(tid) ? thread(tid)->layout : hkl{};
  std::u16string typed;
  callout(lk, [&] { typed = tr->characters(tid, layout, vk, input.scan, m); });
  typed.erase(std::remove_if(typed.begin(), typed.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }),
              typed.end());
  w = window(target);
  if (w && w->field && !typed.empty()) {
    edit_field(*w->field, w->undo, typed);
  }
}

}  // namespace os::sim
