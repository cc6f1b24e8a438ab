/*
 * Reads and writes the bridge's line format: one JSON array, on a single line, of `null`,
 * booleans, 32-bit integers and strings. `parse_line` runs a `reader` over the line, and `reader`
 * fails the whole line on any malformed item, on a nested array or object, or on text after the
 * closing bracket. `format_line` writes the items with no spaces and escapes every non-printable
 * or non-ASCII unit, so output is always plain ASCII.
 */
#include "json_line.h"

#include <cstdint>
#include <cstdio>

namespace bridge {
namespace {

// Keeps a reference to the text, which must outlive the reader; `at_` only moves forward.
class reader {
 public:
  explicit reader(const std::string& text) : text_(text) {}

  std::optional<std::vector<os::html::value>> array() {
    std::vector<os::html::value> items;
    if (!take('[')) {
      return std::nullopt;
    }
    // `[]` gives an empty list; a stray comma, as in `[1,]`, fails, because `]` is not an item.
    if (!take(']')) {
      do {
        if (!scalar(items)) {
          return std::nullopt;
        }
      } while (take(','));
      if (!take(']')) {
        return std::nullopt;
      }
    }
    skip_space();
    // Only whitespace may follow the closing bracket.
    if (at_ != text_.size()) {
      return std::nullopt;
    }
    return items;
  }

 private:
  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
  }

  bool take(char c) {
    skip_space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // No word boundary is checked, but in `nullx` the `x` then fails the next `take`, so the line is
  // still rejected.
  bool word(const char* w) {
    const std::string expected(w);
    if (text_.compare(at_, expected.size(), expected) != 0) {
      return false;
    }
    at_ += expected.size();
    return true;
  }

  // Reads one item onto the end of items.
  bool scalar(std::vector<os::html::value>& items) {
    skip_space();
    if (at_ >= text_.size()) {
      return false;
    }
    if (word("null")) {
      items.emplace_back(std::monostate{});
    } else if (word("true")) {
      items.emplace_back(true);
    } else if (word("false")) {
      items.emplace_back(false);
    } else if (text_[at_] == '"') {
      std::u16string out;
      if (!string(out)) {
        return false;
      }
      items.emplace_back(std::move(out));
    } else {
      // Anything else must be an integer, so a fraction, an exponent, `[` or `{` fails here; in
      // `1.5` the `1` is read and the `.` fails the array.
      const auto number = integer();
      if (!number) {
        return false;
      }
      items.emplace_back(*number);
    }
    return true;
  }

  std::optional<std::int32_t> integer() {
    // `scalar` has already checked that `at_` is inside the text.
    const bool negative = text_[at_] == '-';
    if (negative) {
      ++at_;
    }
    std::int64_t number = 0;
    const std::size_t start = at_;
    // At most 11 digits, so the 64-bit total cannot overflow; leading zeros are accepted, as in
    // `007` giving 7.
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 11) {
      number = number * 10 + (text_[at_++] - '0');
    }
    if (at_ == start) {
      return std::nullopt;
    }
    number = negative ? -number : number;
    // `-2147483648` passes, `2147483648` fails.
    if (number < INT32_MIN || number > INT32_MAX) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }

  // Reads exactly four hex digits of either case into one UTF-16 unit.
  std::optional<unsigned> hex4() {
    if (at_ + 4 > text_.size()) {
      return std::nullopt;
    }
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') {
        unit |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        unit |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        unit |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return unit;
  }

  // UTF-8 text between the quotes, escapes giving UTF-16 units as they stand.
  bool string(std::u16string& out) {
    // Steps over the opening quote, which `scalar` has already seen.
    ++at_;
    while (at_ < text_.size()) {
      // Read as unsigned, so bytes from 0x80 up compare as lead bytes rather than as negative
      // values.
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') {
        return true;
      }
      if (c == '\\') {
        if (at_ >= text_.size()) {
          return false;
        }
        const char e = text_[at_++];
        // Each escape letter maps to the character at the same index in `meant`.
        static const std::string plain = "\"\\/bfnrt";
        static const std::u16string meant = u"\"\\/\b\f\n\r\t";
        if (const auto found = plain.find(e); found != std::string::npos) {
          out += meant[found];
        } else if (e == 'u') {
          const auto unit = hex4();
          if (!unit) {
            return false;
          }
          out += static_cast<char16_t>(*unit);
        } else {
          return false;
        }
      } else if (c < 0x80) {
        out += static_cast<char16_t>(c);
      } else {
        // A multi-byte UTF-8 sequence.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        // The lead byte's mask keeps 3, 4 or 5 bits; for C3 A9 that is 0x03, then (0x03 << 6) |
        // 0x29 = 0xE9.
        std::uint32_t code = c & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
          if (at_ >= text_.size()) {
            return false;
          }
          code = (code << 6) | (static_cast<unsigned char>(text_[at_++]) & 0x3F);
        }
        // Above the BMP, a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, giving D83D
        // and DE00.
        if (code >= 0x10000) {
          code -= 0x10000;
          out += static_cast<char16_t>(0xD800 + (code >> 10));
          out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
          out += static_cast<char16_t>(code);
        }
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

// `std::monostate`, and any other alternative, is written as `null`.
void append(std::string& out, const os::html::value& item) {
  if (const auto* flag = std::get_if<bool>(&item)) {
    out += *flag ? "true" : "false";
  } else if (const auto* number = std::get_if<std::int32_t>(&item)) {
    out += std::to_string(*number);
  } else if (const auto* text = std::get_if<std::u16string>(&item)) {
    out += '"';
    for (const char16_t unit : *text) {
      if (unit == u'"' || unit == u'\\') {
        out += '\\';
        out += static_cast<char>(unit);
      } else if (unit >= 0x20 && unit < 0x7F) {
        out += static_cast<char>(unit);
      } else {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
        out += escaped;
      }
    }
    out += '"';
  } else {
    out += "null";
  }
}

}  // namespace

std::optional<std::vector<os::html::value>> parse_line(const std::string& line) {
  return reader(line).array();
}

// No spaces between items, so parsing the output gives back the same items.
std::string format_line(const std::vector<os::html::value>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    append(out, items[i]);
  }
  return out + "]";
}

}  // namespace bridge
