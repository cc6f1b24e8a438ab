#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace libkeyboard {

// The readable memory of one layout module, as address ranges. Every read is checked against the ranges:
// a read that does not lie wholly inside one range gives 0, so a table pointer that leads out of the module
// reads as null and nothing outside the module is ever touched. Address 0 is never readable.
class image_view {
 public:
  struct range {
    std::uint64_t address;
    const std::uint8_t* bytes;
    std::size_t size;
  };

  image_view() = default;
  explicit image_view(std::vector<range> ranges);

  bool contains(std::uint64_t address, std::size_t width) const;

  std::uint8_t read_u8(std::uint64_t address) const;
  std::uint16_t read_u16(std::uint64_t address) const;
  std::uint32_t read_u32(std::uint64_t address) const;
  std::uint64_t read_u64(std::uint64_t address) const;

 private:
  const std::uint8_t* find(std::uint64_t address, std::size_t width) const;

  std::vector<range> ranges_;
};

}  // namespace libkeyboard
