#include <gtest/gtest.h>

#include <vector>

#include "kvt/layout/trait_index.h"

namespace {

using layout_detection::stored_trait;
using layout_detection::trait_index;

// The scores of a value's traits, in the index's order.
std::vector<int> scores_of(const trait_index& index, std::int32_t value) {
  std::vector<int> scores;
  const auto [first, last] = index.of(value);
  for (const stored_trait* t = first; t != last; ++t)
    scores.push_back(t->score);
  return scores;
}

// Fills an index with the given values, value v holding the traits v * 10 and v * 10 + 1 (none for 0).
trait_index index_of(const std::vector<std::int32_t>& values) {
  trait_index index(values.size(), values.size() * 2);
  for (std::int32_t v : values) {
    const stored_trait traits[] = {{v * 10, 0, 0}, {v * 10 + 1, 1, 1}};
    index.add(v, traits, v == 0 ? traits : traits + 2);
  }
  return index;
}

TEST(TraitIndexTest, FindsEachValuesTraitsWhateverTheNumbering) {
  struct {
    const char* name;
    std::vector<std::int32_t> values;
  } cases[] = {
      {"numbered_from_zero", {0, 1, 2, 3}},
      {"gap", {0, 1, 3, 4}},
      {"not_from_zero", {2, 3, 4}},
      {"negative_and_large", {-7, 0, 3, 214748364}},
  };
  for (const auto& c : cases) {
    const trait_index index = index_of(c.values);
    for (std::int32_t v : c.values) {
      const std::vector<int> expected = v == 0 ? std::vector<int>{} : std::vector<int>{v * 10, v * 10 + 1};
      EXPECT_EQ(scores_of(index, v), expected) << c.name << " value " << v;
    }
    for (std::int32_t absent : {-8, -1, 5, 6, 2147483646})
      EXPECT_TRUE(scores_of(index, absent).empty()) << c.name << " value " << absent;
  }
}

TEST(TraitIndexTest, EmptyIndexHasNoTraits) {
  const trait_index index;
  EXPECT_TRUE(scores_of(index, 0).empty());
  EXPECT_TRUE(scores_of(index, -1).empty());
}

}  // namespace
