/*
 * Flattens each value's traits into one array with start offsets. add appends a value's traits,
 * and of finds the value's slot and returns its span: directly while values came as 0, 1, 2, ...,
 * and by binary search otherwise.
 */
#include "kvt/layout/trait_index.h"

#include <algorithm>

namespace layout_detection {

trait_index::trait_index(std::size_t values, std::size_t traits) {
  starts_.reserve(values);
  traits_.reserve(traits);
}

void trait_index::add(std::int32_t value, const stored_trait* first, const stored_trait* last) {
  // The first value out of sequence ends direct lookup. The earlier values were 0 to n - 1 and are
  // written out first, so 0, 1, 2 followed by 5 gives values_ 0, 1, 2, 5.
  if (numbered_ && static_cast<std::size_t>(value) != starts_.size()) {
    numbered_ = false;
    values_.reserve(starts_.capacity());
    for (std::size_t v = 0; v < starts_.size(); ++v)
      values_.push_back(static_cast<std::int32_t>(v));
  }
  if (!numbered_)
    values_.push_back(value);
  starts_.push_back(static_cast<std::uint32_t>(traits_.size()));
  traits_.insert(traits_.end(), first, last);
}

trait_index::traits trait_index::of(std::int32_t value) const {
  std::size_t at = 0;
  if (numbered_) {
    if (value < 0 || static_cast<std::size_t>(value) >= starts_.size())
      return {};
    at = static_cast<std::size_t>(value);
  } else {
    const auto found = std::lower_bound(values_.begin(), values_.end(), value);
    if (found == values_.end() || *found != value)
      return {};
    at = static_cast<std::size_t>(found - values_.begin());
  }
  // A value's traits end where the next value's begin, and the last value's traits end with the
  // array.
  const std::size_t end = at + 1 < starts_.size() ? starts_[at + 1] : traits_.size();
  return {traits_.data() + starts_[at], traits_.data() + end};
}

}  // namespace layout_detection
