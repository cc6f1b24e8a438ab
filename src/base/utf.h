#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between UTF-8 and UTF-16 with the answers of the Windows code-page conversions for CP_UTF8
// without flags: every ill-formed UTF-8 sequence becomes one U+FFFD per maximal subpart, and a lone
// surrogate becomes the UTF-8 form of U+FFFD. Neither fails.
namespace base {

std::u16string utf8_to_utf16(const char* data, std::size_t size);
std::u16string utf8_to_utf16(std::string_view text);

std::string utf16_to_utf8(const char16_t* data, std::size_t size);
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace base
