#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace layout_detection {

// One piece of evidence of a dictionary entry, in eight bytes. The pair is a number: the position of the
// trait's pair id among the ids of the model's language table, which holds fewer than 2^31 entries.
struct stored_trait {
  std::int32_t score = 0;
  std::uint32_t pair : 31;
  std::uint32_t decisive : 1;
};

// The traits of every dictionary leaf value, in flat arrays instead of one message object per value: where
// each value's traits begin, and the traits themselves in the model's order. Values numbered 0 to n - 1 (as
// the model builder numbers them) are looked up directly and not stored; others by binary search.
class trait_index {
 public:
  using traits = std::pair<const stored_trait*, const stored_trait*>;

  trait_index() = default;
  // Reserves room for the given numbers of values and traits.
  trait_index(std::size_t values, std::size_t traits);

  // Adds the traits of one value; values must come in ascending order, each once.
  void add(std::int32_t value, const stored_trait* first, const stored_trait* last);

  // The traits of a value, empty when the index has none for it.
  traits of(std::int32_t value) const;

 private:
  bool numbered_ = true;               // the values so far are 0 to n - 1
  std::vector<std::int32_t> values_;   // ascending; empty while numbered_
  std::vector<std::uint32_t> starts_;  // the first trait of each value
  std::vector<stored_trait> traits_;
};

}  // namespace layout_detection
