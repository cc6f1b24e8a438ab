#pragma once

#include <optional>
#include <string>
#include <vector>

#include "os/html_engine.h"

// One line of the bridge's protocol: a JSON array of scalars (null, true, false, integers, strings).
namespace bridge {

// The array's items; empty when the line is not such an array. Numbers must be integers that fit 32 bits.
std::optional<std::vector<os::html::value>> parse_line(const std::string& line);
// The array as one line of ASCII JSON, without the line break.
std::string format_line(const std::vector<os::html::value>& items);

}  // namespace bridge
