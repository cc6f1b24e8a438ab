#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kbm.pb.h"
#include "model_files.h"

namespace {

using kbm_build::dictionary_kind;

// The number in letters a to j, one for each digit.
std::u16string letters_of(int n) {
  std::u16string out;
  for (char digit : std::to_string(n))
    out += static_cast<char16_t>(u'a' + (digit - '0'));
  return out;
}

// Fragments of several pairs whose traits make many distinct trait collections, so that the model's maps
// hold many entries.
std::vector<fragment_entry> many_collections() {
  std::vector<fragment_entry> entries;
  for (int i = 0; i < 300; ++i) {
    const std::u16string fragment = u"w" + letters_of(i);
    entries.push_back({dictionary_kind::lowercase, fragment, {1 + i % 3, i, i % 7 == 0}});
    if (i % 2 == 0)
      entries.push_back({dictionary_kind::lowercase, fragment, {1 + (i + 1) % 3, -i, false}});
    if (i % 5 == 0)
      entries.push_back({dictionary_kind::exact, u"X" + fragment, {1 + i % 3, i + 1000, false}});
  }
  return entries;
}

TEST(ModelWriterTest, TheSameContentGivesTheSameBytes) {
  const std::vector<std::string> pairs = {"ru-en", "uk-en", "be-en", "ru-uk"};
  const std::string first = small_model(pairs, many_collections());
  KBM parsed;
  ASSERT_TRUE(parsed.ParseFromString(first));
  ASSERT_GT(parsed.index_size(), 200);
  for (int build = 0; build < 5; ++build)
    EXPECT_EQ(small_model(pairs, many_collections()), first) << "build " << build;
}

}  // namespace
