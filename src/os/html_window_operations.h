#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "os/html_engine.h"

// What a page asks of its own window through the engine (view.move, view.show, ...): carried out by the
// engine's host, never by the program's script-call handler.
namespace os::html {

// Places the window so that its client area has this screen box.
struct move_window_operation {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
struct show_window_operation {};
struct close_window_operation {};
struct set_topmost_operation {
  bool on = false;
};
struct open_address_operation {
  std::u16string address;
};
// Shows only the page's card, a rounded rectangle in client coordinates; the rest of the window is not drawn.
struct set_shape_operation {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t radius = 0;
};
// Starts the system's move of the window by the mouse, as a press on a caption does.
struct start_move_operation {};

using window_operation = std::variant<move_window_operation,
                                      show_window_operation,
                                      close_window_operation,
                                      set_topmost_operation,
                                      open_address_operation,
                                      set_shape_operation,
                                      start_move_operation>;

// Whether the name is one of the window operations.
bool is_window_operation(const std::string& name);
// The operation a page's call asks for; empty when the name is none or its arguments do not fit: every number
// an integer, sizes and the radius not negative.
std::optional<window_operation> window_operation_of(const std::string& name,
                                                    const std::vector<value>& arguments);

}  // namespace os::html
