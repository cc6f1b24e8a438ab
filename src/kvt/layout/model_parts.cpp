#include "kvt/layout/model_parts.h"

#include <climits>
#include <cstdint>

namespace layout_detection {

namespace {

// The field numbers and wire type of the two dictionary images in the model message.
constexpr std::uint32_t lowercase_dawg_field = 2;
constexpr std::uint32_t exact_dawg_field = 3;
constexpr std::uint32_t length_delimited = 2;

// The protobuf parser's limits: groups nest at most this deep, and a length stays this far below INT_MAX.
constexpr int max_group_depth = 100;
constexpr std::uint64_t length_margin = 16;

enum wire_type : std::uint32_t {
  varint = 0,
  fixed64 = 1,
  delimited = 2,
  start_group = 3,
  end_group = 4,
  fixed32 = 5
};

class field_reader {
 public:
  explicit field_reader(std::string_view bytes) : bytes_(bytes) {}

  bool at_end() const { return at_ == bytes_.size(); }
  std::size_t position() const { return at_; }

  // A tag: at most five bytes, the value taken modulo 2^32; field number 0 is no field.
  bool tag(std::uint32_t& value) {
    std::uint64_t v = 0;
    if (!varint_of(5, v))
      return false;
    value = static_cast<std::uint32_t>(v);
    return value >> 3 != 0;
  }

  // A length: at most five bytes, the fifth below 8, the value below INT_MAX less the margin and within
  // the bytes left.
  bool length(std::size_t& value) {
    const std::size_t start = at_;
    std::uint64_t v = 0;
    if (!varint_of(5, v))
      return false;
    if (at_ - start == 5 && static_cast<unsigned char>(bytes_[at_ - 1]) >= 8)
      return false;
    if (v > static_cast<std::uint64_t>(INT_MAX) - length_margin || v > bytes_.size() - at_)
      return false;
    value = static_cast<std::size_t>(v);
    return true;
  }

  bool skip(std::size_t n) {
    if (n > bytes_.size() - at_)
      return false;
    at_ += n;
    return true;
  }

  bool skip_varint() {
    std::uint64_t ignored = 0;
    return varint_of(10, ignored);
  }

  // The value of one field whose tag has been read; a group up to its end tag.
  bool skip_value(std::uint32_t tag, int depth) {
    switch (tag & 7) {
      case varint:
        return skip_varint();
      case fixed64:
        return skip(8);
      case fixed32:
        return skip(4);
      case delimited: {
        std::size_t n = 0;
        return length(n) && skip(n);
      }
      case start_group:
        return depth < max_group_depth && skip_group(tag >> 3, depth + 1);
      default:
        return false;
    }
  }

 private:
  bool varint_of(int max_bytes, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < max_bytes; ++i) {
      if (at_ == bytes_.size())
        return false;
      const auto byte = static_cast<unsigned char>(bytes_[at_++]);
      value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if (byte < 0x80)
        return true;
    }
    return false;
  }

  bool skip_group(std::uint32_t number, int depth) {
    for (;;) {
      std::uint32_t tag = 0;
      if (!this->tag(tag))
        return false;
      if ((tag & 7) == end_group)
        return tag >> 3 == number;
      if (!skip_value(tag, depth))
        return false;
    }
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<model_parts> split_model(std::string_view bytes) {
  model_parts parts;
  field_reader reader(bytes);
  std::size_t run_start = 0;
  const auto end_run = [&](std::size_t end) {
    if (end > run_start)
      parts.others.push_back(bytes.substr(run_start, end - run_start));
  };
  while (!reader.at_end()) {
    const std::size_t field_start = reader.position();
    std::uint32_t tag = 0;
    if (!reader.tag(tag))
      return std::nullopt;
    const std::uint32_t number = tag >> 3;
    if ((tag & 7) == length_delimited && (number == lowercase_dawg_field || number == exact_dawg_field)) {
      std::size_t n = 0;
      if (!reader.length(n))
        return std::nullopt;
      const std::string_view image = bytes.substr(reader.position(), n);
      reader.skip(n);
      (number == exact_dawg_field ? parts.exact_dawg : parts.lowercase_dawg) = image;
      end_run(field_start);
      run_start = reader.position();
    } else if (!reader.skip_value(tag, 0)) {
      return std::nullopt;
    }
  }
  end_run(bytes.size());
  return parts;
}

}  // namespace layout_detection
