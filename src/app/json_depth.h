#pragma once

#include <cstddef>
#include <string_view>

// True when no object or array of the JSON text lies more than `limit` levels deep (the outermost value is
// level 1). Brackets inside strings do not count; the text need not be valid JSON.
bool json_nesting_within(std::string_view text, std::size_t limit);

// True when the JSON text's outermost value is an object: its first character after a UTF-8 byte-order mark
// and white space is "{".
bool json_outermost_is_object(std::string_view text);
