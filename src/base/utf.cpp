#include "base/utf.h"

namespace base {

namespace {

constexpr char16_t replacement = 0xFFFD;

bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The range the second byte of a sequence must fall in, which excludes overlong forms, surrogates and
// code points above U+10FFFF.
struct lead_byte {
  int length;  // 0 for a byte that cannot start a sequence
  unsigned char second_min;
  unsigned char second_max;
};

lead_byte classify_lead(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF)
    return {2, 0x80, 0xBF};
  if (b == 0xE0)
    return {3, 0xA0, 0xBF};
  if (b == 0xED)
    return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF)
    return {3, 0x80, 0xBF};
  if (b == 0xF0)
    return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3)
    return {4, 0x80, 0xBF};
  if (b == 0xF4)
    return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_high_surrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}

bool is_low_surrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string utf8_to_utf16(const char* data, std::size_t size) {
  std::u16string out;
  if (size == 0)
    return out;
  out.reserve(size);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::size_t i = 0;
  while (i < size) {
    const unsigned char b = bytes[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    const lead_byte lead = classify_lead(b);
    if (lead.length == 0) {
      out.push_back(replacement);
      ++i;
      continue;
    }
    char32_t cp = b & (0xFF >> (lead.length + 1));
    std::size_t taken = 1;
    bool complete = true;
    for (; taken < static_cast<std::size_t>(lead.length); ++taken) {
      if (i + taken >= size) {
        complete = false;
        break;
      }
      const unsigned char next = bytes[i + taken];
      const bool fits =
          taken == 1 ? next >= lead.second_min && next <= lead.second_max : is_continuation(next);
      if (!fits) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (complete)
      append_utf16(out, cp);
    else
      out.push_back(replacement);
    i += taken;
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  return utf8_to_utf16(text.data(), text.size());
}

std::string utf16_to_utf8(const char16_t* data, std::size_t size) {
  std::string out;
  if (size == 0)
    return out;
  out.reserve(size * 3);
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t u = data[i];
    if (is_high_surrogate(u) && i + 1 < size && is_low_surrogate(data[i + 1])) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (data[i + 1] - 0xDC00)));
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      append_utf8(out, replacement);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  return utf16_to_utf8(text.data(), text.size());
}

}  // namespace base
