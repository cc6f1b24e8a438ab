/*
 * Reads little-endian integers from a layout module's image, checking every read against the
 * stored address ranges first; a failed check yields a null pointer, which the reader turns into
 * 0.
 */
#include "keyboard/image_view.h"

#include <utility>

namespace libkeyboard {

image_view::image_view(std::vector<range> ranges) : ranges_(std::move(ranges)) {}

const std::uint8_t* image_view::find(std::uint64_t address, std::size_t width) const {
  if (address == 0) {
    return nullptr;
  }
  for (const range& r : ranges_) {
    // The check never computes address + width, so it cannot overflow, and size >= width is tested
    // before size - width. Range 0x1000 of size 0x10, width 4: 0x100C gives offset 12 <= 12 and
    // passes; 0x100D gives 13 and fails.
    if (address >= r.address && r.size >= width && address - r.address <= r.size - width) {
      return r.bytes + (address - r.address);
    }
  }
  return nullptr;
}

bool image_view::contains(std::uint64_t address, std::size_t width) const {
  return find(address, width) != nullptr;
}

// Little-endian assembly byte by byte: table fields need not be aligned.
template <class T>
static T read_le(const std::uint8_t* p) {
  T value = 0;
  // A null pointer from find leaves the value at 0.
  if (p) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      // Each byte is widened to T before the shift, so byte i lands at bits 8*i.
      value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    }
  }
  return value;
}

std::uint8_t image_view::read_u8(std::uint64_t address) const {
  return read_le<std::uint8_t>(find(address, 1));
}

std::uint16_t image_view::read_u16(std::uint64_t address) const {
  return read_le<std::uint16_t>(find(address, 2));
}

std::uint32_t image_view::read_u32(std::uint64_t address) const {
  return read_le<std::uint32_t>(find(address, 4));
}

std::uint64_t image_view::read_u64(std::uint64_t address) const {
  return read_le<std::uint64_t>(find(address, 8));
}

}  // namespace libkeyboard
