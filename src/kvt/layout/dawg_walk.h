#pragma once

#include <cstdint>
#include <optional>

#include "kvt/layout/dictionary_reader.h"

namespace layout_detection {

// One walk through a dictionary's units from the root. Every unit index it computes is checked against
// the unit count, so a damaged dictionary can end a walk early but never make it read outside its units.
class dawg_walk {
 public:
  explicit dawg_walk(const dictionary_units& units)
      : units_(units), count_(units.size()), dead_(count_ == 0) {}

  bool dead() const { return dead_; }

  // Takes the transition on one byte; a missing transition kills the walk.
  bool follow(std::uint8_t label) {
    if (dead_)
      return false;
    const std::uint32_t next = node_ ^ offset(units_[node_]) ^ label;
    if (next >= count_ || (units_[next] & 0x800000FFu) != label) {
      dead_ = true;
      return false;
    }
    node_ = next;
    return true;
  }

  // The value of the key that ends at the current node, if one does and its value unit exists.
  std::optional<std::uint32_t> value() const {
    const std::uint32_t unit = units_[node_];
    if ((unit & 0x100u) == 0)
      return std::nullopt;
    const std::uint32_t leaf = node_ ^ offset(unit);
    if (leaf >= count_)
      return std::nullopt;
    return units_[leaf] & 0x7FFFFFFFu;
  }

 private:
  static std::uint32_t offset(std::uint32_t unit) { return (unit >> 10) << ((unit & 0x200u) >> 6); }

  const dictionary_units units_;
  std::uint32_t count_;
  std::uint32_t node_ = 0;
  bool dead_;
};

}  // namespace layout_detection
