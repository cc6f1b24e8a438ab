#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace layout_detection {

// The largest unit count a dictionary image may announce.
constexpr std::uint32_t max_dictionary_units = 0x3FFFFFFF;

// The units of one dictionary image, read in place from bytes that someone else keeps (the mapped model
// file): no copy is made. The bytes need no alignment; units are stored in the machine's order, which is
// little-endian on every platform this runs on.
class dictionary_units {
 public:
  dictionary_units() = default;
  dictionary_units(const unsigned char* units, std::uint32_t count) : units_(units), count_(count) {}

  std::uint32_t size() const { return count_; }
  // Unit i, for i below size().
  std::uint32_t operator[](std::uint32_t i) const {
    std::uint32_t unit;
    std::memcpy(&unit, units_ + std::size_t{4} * i, sizeof unit);
    return unit;
  }

 private:
  const unsigned char* units_ = nullptr;
  std::uint32_t count_ = 0;
};

// The units of one dictionary image (a little-endian uint32 unit count, then the units); empty when the image
// is shorter than its count, the count is above the limit, or the image has no count at all. Bytes after the
// units are ignored.
dictionary_units read_dictionary(std::string_view image);

}  // namespace layout_detection
