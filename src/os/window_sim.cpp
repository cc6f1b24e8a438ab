#include "os/window.h"

#include <algorithm>

#include "os/sim/state.h"

namespace os {
namespace {

constexpr std::size_t text_buffer_units = 256;

std::u16string cut(const std::u16string& text) {
  return text.substr(0, text_buffer_units - 1);
}

// Where a field draws its caret: lines 16 units high, characters 8 units wide.
rect caret_rect(const sim::field_state& field) {
  const auto line = static_cast<std::int32_t>(
      std::count(field.text.begin(), field.text.begin() + static_cast<std::ptrdiff_t>(field.caret), u'\n'));
  const auto column = static_cast<std::int32_t>(field.caret - field.line_start());
  return rect{column * 8, line * 16, column * 8 + 1, line * 16 + 16};
}

}  // namespace

hwnd foreground_window() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.window(s.foreground) ? s.foreground : hwnd{};
}

hwnd focus_window() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_thread* t = s.thread(s.current_thread(lk));
  return s.window(t->focus) ? t->focus : hwnd{};
}

std::optional<gui_thread_info> get_gui_thread_info(thread_id thread) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (thread == 0) {
    sim::sim_window* fg = s.window(s.foreground);
    if (!fg) {
      return std::nullopt;
    }
    thread = fg->thread;
  }
  sim::sim_thread* t = s.thread(thread);
  if (!t) {
    return std::nullopt;
  }
  if (t->gui_info) {
    return t->gui_info;
  }
  gui_thread_info info;
  info.active = s.window(t->active) ? t->active : hwnd{};
  info.focus = s.window(t->focus) ? t->focus : hwnd{};
  sim::sim_window* focus = s.window(info.focus);
  if (focus && focus->field) {
    info.caret = info.focus;
    info.caret_rect = caret_rect(*focus->field);
  }
  return info;
}

window_ids window_thread_process(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  if (!w) {
    return {};
  }
  return window_ids{w->thread, s.thread(w->thread)->process};
}

std::u16string window_text(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  return w ? cut(w->title) : std::u16string();
}

std::u16string window_class_name(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  return w ? cut(w->class_name) : std::u16string();
}

std::optional<rect> window_rect(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  return w ? std::optional<rect>(w->frame) : std::nullopt;
}

std::uint32_t window_ex_style(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  return w ? w->ex_style : 0;
}

std::uint32_t window_style(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  return w ? w->style : 0;
}

hwnd parent_window(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  sim::sim_window* w = s.window(window);
  return w && s.window(w->parent) ? w->parent : hwnd{};
}

bool is_window(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.window(window) != nullptr;
}

bool set_foreground_window(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!s.window(window)) {
    return false;
  }
  s.bring_to_foreground(lk, window);
  return true;
}

screen_size primary_screen_size() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.screen;
}

}  // namespace os
