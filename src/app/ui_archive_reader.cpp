/*
 * Reads an archive laid out as magic, node count, 8-byte path-tree nodes, item count, 12-byte item
 * entries and item bytes. The constructor checks that the tables fit the block. find walks the
 * tree through item_number and bounds the entry through item_entry. It then returns stored bytes,
 * or unpacks a packed item and caches it under the mutex.
 */
#include <algorithm>
#include <cstring>

#include "app/ui_archive.h"
#include "app/ui_archive_format.h"
#include "base/chars.h"

namespace kestrune {
namespace {

namespace format = ui_archive_format;

std::uint32_t u32_at(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

std::uint16_t u16_at(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t i16_at(const std::uint8_t* p) {
  return static_cast<std::int16_t>(u16_at(p));
}

}  // namespace

ui_archive_reader::ui_archive_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
  if (data == nullptr || size < 8 || std::memcmp(data, format::magic, sizeof format::magic) != 0) {
    return;
  }
  const std::uint64_t nodes = u32_at(data + 4);
  // Sums run in 64 bits, so a huge count cannot wrap an offset on a 32-bit size_t.
  const std::uint64_t count_at = 8 + nodes * format::node_bytes;
  if (count_at + 4 > size) {
    return;
  }
  const std::uint64_t items = u32_at(data + count_at);
  const std::uint64_t items_start = count_at + 4 + items * format::entry_bytes;
  if (items_start > size) {
    return;
  }
  node_count_ = static_cast<std::size_t>(nodes);
  item_count_ = static_cast<std::size_t>(items);
  items_start_ = static_cast<std::size_t>(items_start);
  valid_ = true;
}

std::optional<std::size_t> ui_archive_reader::item_number(std::u16string_view path) const {
  if (!valid_ || node_count_ == 0) {
    return std::nullopt;
  }
  // A sound tree visits each node at most once per path position; more steps mean a loop in a damaged tree.
  const std::uint64_t step_limit = (std::uint64_t{path.size()} + 1) * node_count_;
  // Example: a 10-unit path in a 50-node tree allows 11 * 50 = 550 steps.
  std::uint64_t steps = 0;
  std::size_t position = 0;
  std::size_t index = 0;
  while (steps++ < step_limit) {
    const std::uint8_t* node = data_ + 8 + index * format::node_bytes;
    // Path units are lowered before comparing, and the end of the path compares as unit 0, meeting
    // the terminator nodes.
    const char16_t unit = position < path.size() ? base::to_lower(path[position]) : u'\0';
    const char16_t node_unit = static_cast<char16_t>(u16_at(node));
    std::int16_t next;
    // Fields: unit at 0, lo at 2, eq at 4, hi at 6. A smaller or larger unit moves sideways
    // without consuming the path; an equal unit consumes it and follows eq.
    if (unit < node_unit) {
      next = i16_at(node + 2);
    } else if (unit > node_unit) {
      next = i16_at(node + 6);
    } else if (unit == 0) {
      const std::int16_t number = i16_at(node + 4);
      if (number <= 0 || static_cast<std::size_t>(number) > item_count_) {
        return std::nullopt;
      }
      return static_cast<std::size_t>(number);
    } else {
      ++position;
      next = i16_at(node + 4);
    }
    if (next < 0 || static_cast<std::size_t>(next) >= node_count_) {
      return std::nullopt;
    }
    index = static_cast<std::size_t>(next);
  }
  return std::nullopt;
}

std::optional<ui_archive_reader::entry> ui_archive_reader::item_entry(std::size_t number) const {
  // The entry table follows the nodes and the 4-byte item count. number is 1-based and already
  // bounded by item_number, so the entry lies inside the block.
  const std::uint8_t* p =
      data_ + 8 + node_count_ * format::node_bytes + 4 + (number - 1) * format::entry_bytes;
  const entry e{u32_at(p), u32_at(p + 4), u32_at(p + 8)};
  // offset is tested against size_ before the subtraction, so it cannot wrap, and item bytes must
  // lie past the tables.
  if (e.offset < items_start_ || e.offset > size_ || e.stored_size > size_ - e.offset) {
    return std::nullopt;
  }
  return e;
}

std::optional<std::vector<std::uint8_t>> ui_archive_reader::find(std::u16string_view path) {
  const auto number = item_number(path);
  if (!number) {
    return std::nullopt;
  }
  const auto e = item_entry(*number);
  if (!e) {
    return std::nullopt;
  }
  const std::uint8_t* stored = data_ + e->offset;
  // An original size of 0 marks a stored item, which is copied out on each call and never cached.
  if (e->original_size == 0) {
    return std::vector<std::uint8_t>(stored, stored + e->stored_size);
  }
  // The lock covers both lookup and unpacking, so concurrent finds unpack an item once; a damaged
  // item is not cached and is retried.
  std::lock_guard<std::mutex> hold(mutex_);
  const auto kept = unpacked_.find(*number);
  if (kept != unpacked_.end()) {
    return kept->second;
  }
  auto bytes = format::lzf_unpack(stored, e->stored_size, e->original_size);
  if (!bytes) {
    return std::nullopt;
  }
  return unpacked_.emplace(*number, std::move(*bytes)).first->second;
}

}  // namespace kestrune
