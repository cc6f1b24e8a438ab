#include "os/own_window.h"

#include "os/messages.h"
#include "os/sim/state.h"

namespace os {

hwnd create_window(const window_options& options, message_handler handler) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (options.parent && !s.window(options.parent)) {
    return hwnd{};
  }
  hwnd id{s.new_id()};
  sim::sim_window& w = s.windows[id.value()];
  w.thread = s.current_thread(lk);
  w.parent = options.parent;
  w.title = options.title;
  w.class_name = options.class_name;
  w.style = options.style;
  w.ex_style = options.ex_style;
  w.frame = rect{options.x, options.y, options.x + options.width, options.y + options.height};
  w.handler = std::make_shared<message_handler>(std::move(handler));
  if (s.handle_message(lk, id, wm_create, 0, 0) == -1) {
    if (sim::sim_window* created = s.window(id)) {
      created->alive = false;
      created->handler.reset();
    }
    return hwnd{};
  }
  return s.window(id) ? id : hwnd{};
}

bool destroy_window(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!s.window(window)) {
    return false;
  }
  s.destroy(lk, window);
  return true;
}

std::intptr_t send_message(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.handle_message(lk, window, message, wparam, lparam);
}

std::uint32_t register_window_message(const std::u16string& name) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (name.empty()) {
    return 0;
  }
  auto it = s.window_messages.find(name);
  if (it == s.window_messages.end()) {
    it = s.window_messages.emplace(name, static_cast<std::uint32_t>(0xC000 + s.window_messages.size())).first;
  }
  return it->second;
}

}  // namespace os
