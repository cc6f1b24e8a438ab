#pragma once

#include <cstdint>

// The generated character table (char_table.cpp, made by tools/unicode/gen_char_table.py): the classes and
// the lower-case mapping of every UTF-16 code unit. Callers use base/chars.h.
namespace base::detail {

namespace char_class {
constexpr std::uint8_t letter = 1;
constexpr std::uint8_t upper = 2;
constexpr std::uint8_t lower = 4;
constexpr std::uint8_t digit = 8;
constexpr std::uint8_t space = 16;
constexpr std::uint8_t punct = 32;
constexpr std::uint8_t control = 64;
}  // namespace char_class

struct char_record {
  std::uint8_t classes;
  std::int32_t lower_delta;  // lower-case form minus the unit itself
};

constexpr int char_block_bits = 7;

extern const char_record char_records[];
extern const std::uint8_t char_block_index[];  // block number of each run of 2^char_block_bits units
extern const std::uint8_t char_blocks[];       // per distinct block, the record of each of its units

inline const char_record& char_record_of(char16_t c) {
  constexpr unsigned mask = (1u << char_block_bits) - 1;
  const unsigned block = char_block_index[c >> char_block_bits];
  return char_records[char_blocks[(block << char_block_bits) | (c & mask)]];
}

}  // namespace base::detail
