#include "os/html_window_operations.h"

#include <algorithm>
#include <iterator>

namespace os::html {
namespace {

constexpr const char* names[] = {"move_window",  "show_window", "close_window", "set_topmost",
                                 "open_address", "set_shape",   "start_move"};

// The arguments as integers, when there are exactly `count` of them and every one is an integer.
std::optional<std::vector<std::int32_t>> integers(const std::vector<value>& arguments, std::size_t count) {
  if (arguments.size() != count) {
    return std::nullopt;
  }
  std::vector<std::int32_t> numbers;
  for (const value& argument : arguments) {
    const auto* number = std::get_if<std::int32_t>(&argument);
    if (!number) {
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

bool is_window_operation(const std::string& name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::optional<window_operation> window_operation_of(const std::string& name,
                                                    const std::vector<value>& arguments) {
  const std::size_t count = arguments.size();
  if (name == "move_window") {
    const auto n = integers(arguments, 4);
    if (n) {
      return move_window_operation{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    }
  } else if (name == "set_shape") {
    const auto n = integers(arguments, 5);
    if (n && std::all_of(n->begin() + 2, n->end(), [](std::int32_t v) { return v >= 0; })) {
      return set_shape_operation{(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4]};
    }
  } else if (name == "show_window" && count == 0) {
    return show_window_operation{};
  } else if (name == "close_window" && count == 0) {
    return close_window_operation{};
  } else if (name == "start_move" && count == 0) {
    return start_move_operation{};
  } else if (name == "set_topmost" && count == 1) {
    if (const auto* on = std::get_if<bool>(&arguments[0])) {
      return set_topmost_operation{*on};
    }
  } else if (name == "open_address" && count == 1) {
    if (const auto* address = std::get_if<std::u16string>(&arguments[0])) {
      return open_address_operation{*address};
    }
  }
  return std::nullopt;
}

}  // namespace os::html
