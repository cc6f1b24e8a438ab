/*
 * Simulates the program's windows as records in the shared simulated state, each call under its
 * lock. create_window fills a record and runs the handler for wm_create through the state's
 * dispatch, which send_message also uses; destroy_window hands a known window to the state's
 * teardown.
 */
#include "os/own_window.h"

#include "os/messages.h"
#include "os/sim/state.h"

namespace os {
namespace {

// Where the system puts a window: cw_usedefault gives a default place and size.
rect placed(const window_options& o) {
  // With all four fields at cw_usedefault the frame runs from (0, 0) to (800, 600); the sums are
  // taken in 64 bits before narrowing.
  std::int32_t x = o.x == cw_usedefault ? 0 : o.x;
  std::int32_t y = o.y == cw_usedefault ? 0 : o.y;
  std::int32_t width = o.width == cw_usedefault ? 800 : o.width;
  std::int32_t height = o.height == cw_usedefault ? 600 : o.height;
  return rect{x, y, static_cast<std::int32_t>(std::int64_t{x} + width),
              static_cast<std::int32_t>(std::int64_t{y} + height)};
}

}  // namespace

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
  w.frame = placed(options);
  w.handler = std::make_shared<message_handler>(std::move(handler));
  // A -1 from wm_create leaves the record in place but marks it not alive and drops its handler.
  if (s.handle_message(lk, id, wm_create, 0, 0) == -1) {
    if (sim::sim_window* created = s.window(id)) {
      created->alive = false;
      created->handler.reset();
    }
    return hwnd{};
  }
  // The window is looked up again after wm_create, and a window the state no longer finds gives
  // null.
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
    // A new name gets 0xC000 plus the count of names already registered, so the first is 0xC000
    // and the second 0xC001; a repeated name returns its first number.
    it = s.window_messages.emplace(name, static_cast<std::uint32_t>(0xC000 + s.window_messages.size())).first;
  }
  return it->second;
}

// The simulated desktop keeps no visibility of windows: every window counts as hidden before.
bool show_window(hwnd, int) {
  return false;
}

bool bring_window_to_top(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.window(window) != nullptr;
}

}  // namespace os
