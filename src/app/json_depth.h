#pragma once

#include <cstddef>
#include <string_view>

// True when no object or array of the JSON text lies more than `limit` levels deep (the outermost value is
// level 1). Brackets inside strings do not count; the text need not be valid JSON.
bool json_nesting_within(std::string_view text, std::size_t limit);
