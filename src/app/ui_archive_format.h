#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The packed UI archive: the magic "SAr\0", a ternary search tree over the item paths, the item table and
// the item bytes, all integers little-endian.
namespace kestrune::ui_archive_format {

constexpr std::uint8_t magic[4] = {'S', 'A', 'r', 0};
constexpr std::size_t node_bytes = 8;
constexpr std::size_t entry_bytes = 12;

// One node of the path tree. For a node whose unit is 0 (the end of a path), eq is the item number, 1-based.
struct node {
  char16_t unit = 0;
  std::int16_t lo = -1;
  std::int16_t eq = -1;
  std::int16_t hi = -1;

  bool operator==(const node& other) const {
    return unit == other.unit && lo == other.lo && eq == other.eq && hi == other.hi;
  }
};

// The tree holding the paths in this order, path n (0-based) as item number n + 1; empty when it would need
// more nodes than a 16-bit index reaches.
std::optional<std::vector<node>> build_path_tree(const std::vector<std::u16string>& paths);

// One LZF block (literal runs and back references, no header) for the bytes.
std::vector<std::uint8_t> lzf_pack(const std::uint8_t* data, std::size_t size);
// The bytes of one LZF block, which must unpack to exactly original_size bytes; empty for a damaged block.
std::optional<std::vector<std::uint8_t>> lzf_unpack(const std::uint8_t* block,
                                                    std::size_t size,
                                                    std::size_t original_size);

}  // namespace kestrune::ui_archive_format
