#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune {

// The program's packed pages (built from ui/ and embedded): pointer and length of the archive bytes.
std::pair<const std::uint8_t*, std::size_t> ui_archive();

// Reads items out of a UI archive held in memory, which must outlive the reader. Every offset, size, node
// index and back reference is checked against the block: a damaged archive gives no item, never a read
// outside it.
class ui_archive_reader {
 public:
  ui_archive_reader(const std::uint8_t* data, std::size_t size);

  // False when the block has no archive header and tables that fit it; such a reader finds nothing.
  bool valid() const { return valid_; }

  // The unpacked bytes of the item at the path (compared case-insensitively); empty when there is none or
  // when the item is damaged. A packed item is unpacked once and kept.
  std::optional<std::vector<std::uint8_t>> find(std::u16string_view path);

 private:
  struct entry {
    std::uint32_t offset;
    std::uint32_t stored_size;
    std::uint32_t original_size;
  };

  std::optional<std::size_t> item_number(std::u16string_view path) const;
  std::optional<entry> item_entry(std::size_t number) const;

  const std::uint8_t* data_;
  std::size_t size_;
  bool valid_ = false;
  std::size_t node_count_ = 0;
  std::size_t item_count_ = 0;
  std::size_t items_start_ = 0;
  std::mutex mutex_;
  std::map<std::size_t, std::vector<std::uint8_t>> unpacked_;
};

}  // namespace kestrune
