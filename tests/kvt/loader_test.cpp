/*
 * Checks load_model and read_dictionary against damaged input, writing each model into a
 * temp_folder of the test's own. An unusable file gives a null matcher. A damaged dictionary image
 * leaves only that dictionary empty while the rest of the model still works. Other tests pin how
 * language texts become pairs, that a repeated map key keeps its last entry, and that a leaf
 * without an index entry is skipped. They also check that image reads and walks stay inside the
 * given bytes.
 */
#include <gtest/gtest.h>

#include <string_view>

#include <sys/stat.h>

#include "kbm.pb.h"
#include "kvt/layout/dictionary_reader.h"
#include "kvt/layout/loader.h"
#include "model_files.h"

namespace {

using kbm_build::dictionary_kind;

// Encodes v as four bytes, least significant first, the form the images use for their count and
// units: le32(0x12345678) gives the bytes 78 56 34 12.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
          static_cast<char>(v >> 24 & 0xFF)};
}

// A valid model with one lower-case and one exact fragment, returned as a parsed message to damage.
KBM valid_model() {
  KBM model;
  // "ab" sits in the lower-case dictionary and "Cd" in the exact one, both for pair id 1, which
  // small_model gives to ru-en.
  model.ParseFromString(small_model(
      {{dictionary_kind::lowercase, u"ab", {1, 2, false}}, {dictionary_kind::exact, u"Cd", {1, 3, false}}}));
  return model;
}

std::size_t matches(const layout_detection::matcher& m, const std::u16string& text) {
  // Counts matches for ru-en with flags 1, so fragments of either dictionary count.
  return m.match(text, {"ru", "en"}, 1).size();
}

TEST(LoaderTest, UnusableFilesGiveNoMatcher) {
  temp_folder folder;
  std::string bad_utf8 = valid_model().SerializeAsString();
  KBM with_bad_language = valid_model();
  (*with_bad_language.mutable_languages())[3] = std::string("r\xFF-en");
  const std::string whole = valid_model().SerializeAsString();
  // Opening a named pipe for reading waits for a writer: the loader must not open it.
  const std::filesystem::path pipe = folder.path() / "pipe.kbm";
  // mkfifo only creates the pipe; a loader that opened it for reading would hang this test instead
  // of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct {
    const char* name;
    std::u16string path;
  } cases[] = {
      {"missing", u16_path(folder.path() / "absent.kbm")},
      {"folder", u16_path(folder.path())},
      {"named pipe", u16_path(pipe)},
      {"empty", u16_path(folder.write("empty.kbm", ""))},
      {"truncated", u16_path(folder.write("cut.kbm", whole.substr(0, whole.size() / 2)))},
      {"garbage", u16_path(folder.write("garbage.kbm", "\xFF\xFF\xFF\xFF\xFF"))},
      {"language_not_utf8", u16_path(folder.write("lang.kbm", with_bad_language.SerializeAsString()))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(layout_detection::load_model(c.path), nullptr) << c.name;
}

TEST(LoaderTest, DamagedDictionaryStaysEmptyAndTheRestLoads) {
  temp_folder folder;
  struct {
    const char* name;
    std::string lowercase_image;
    std::size_t lowercase_matches;
  } cases[] = {
      {"absent", "", 0},
      {"short_count", "\x01\x00", 0},
      {"count_beyond_units", le32(1000) + std::string(8, '\0'), 0},
      {"count_beyond_limit", le32(0x40000000u), 0},
      {"huge_count_no_units", le32(0xFFFFFFFFu), 0},
      {"zero_units", le32(0), 0},
      {"trailing_bytes", valid_model().lowercase_dawg() + "tail", 1},
  };
  // Only the lower-case image is replaced, so "Cd" and both pairs must survive every case. "ab" is
  // found only in trailing_bytes, where the bytes after the counted units are ignored.
  for (const auto& c : cases) {
    KBM model = valid_model();
    model.set_lowercase_dawg(c.lowercase_image);
    const auto m = layout_detection::load_model(u16_path(folder.write("m.kbm", model.SerializeAsString())));
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(matches(*m, u"ab"), c.lowercase_matches) << c.name;
    EXPECT_EQ(matches(*m, u"Cd"), 1u) << c.name;
    EXPECT_EQ(m->language_pairs().size(), 2u) << c.name;
  }
}

TEST(LoaderTest, LanguageTextsSplitAtDashes) {
  temp_folder folder;
  KBM model = valid_model();
  // The model must load even without a version.
  model.clear_version();
  auto& languages = *model.mutable_languages();
  languages.clear();
  languages[1] = "ru-en";
  languages[2] = "ru-en-x";
  languages[3] = "a--b";
  languages[4] = "nodash";
  languages[5] = "en-ru";
  const auto m = layout_detection::load_model(u16_path(folder.write("m.kbm", model.SerializeAsString())));
  ASSERT_NE(m, nullptr);
  // The set fits taking the text before the first dash and the text up to the second one.
  // "ru-en-x" adds nothing beside "ru-en", "a--b" gives an empty second language, "nodash" gives
  // no pair, and "en-ru" stays distinct from "ru-en".
  const std::set<language_pair> expected{{"a", ""}, {"en", "ru"}, {"ru", "en"}};
  EXPECT_EQ(m->language_pairs(), expected);
}

TEST(LoaderTest, RepeatedMapKeyKeepsItsLastEntry) {
  temp_folder folder;
  KBM first = valid_model();
  KBM override_pair;
  (*override_pair.mutable_languages())[1] = "uk-en";
  // Concatenated messages merge: the later map entry replaces the earlier one.
  const std::string bytes = first.SerializeAsString() + override_pair.SerializeAsString();
  const auto m = layout_detection::load_model(u16_path(folder.write("m.kbm", bytes)));
  ASSERT_NE(m, nullptr);
  // Key 1 now names uk-en, so ru-en finds nothing, while en and uk in either order find "ab".
  EXPECT_EQ(matches(*m, u"ab"), 0u);
  EXPECT_EQ(m->match(u"ab", {"en", "uk"}, 1).size(), 1u);
}

TEST(LoaderTest, LeafWithoutIndexEntryIsSkipped) {
  temp_folder folder;
  KBM model = valid_model();
  // "ab" stays in the image, but with no index entry for its leaf it gives no match.
  model.clear_index();
  const auto m = layout_detection::load_model(u16_path(folder.write("m.kbm", model.SerializeAsString())));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(matches(*m, u"ab"), 0u);
}

TEST(DictionaryReaderTest, ImageIsReadInPlaceOrNotAtAll) {
  const std::string units = le32(0x0400) + le32(0x61);
  struct {
    const char* name;
    std::string image;
    std::uint32_t size;
  } cases[] = {
      {"whole", le32(2) + units, 2},
      {"trailing_bytes", le32(2) + units + "tail", 2},
      {"fewer_units_than_counted", le32(3) + units, 0},
      {"short_count", std::string("\x02\x00", 2), 0},
      {"absent", "", 0},
      {"zero_units", le32(0), 0},
      {"count_beyond_limit", le32(0x40000000u), 0},
  };
  for (const auto& c : cases) {
    const layout_detection::dictionary_units read = layout_detection::read_dictionary(c.image);
    // A short, empty or zero count, more units counted than follow, or a count beyond the limit
    // all read as zero units.
    ASSERT_EQ(read.size(), c.size) << c.name;
    if (c.size == 2) {
      EXPECT_EQ(read[0], 0x0400u) << c.name;
      EXPECT_EQ(read[1], 0x61u) << c.name;
    }
  }
}

TEST(DictionaryReaderTest, UnitsNeedNoAlignment) {
  const std::string bytes = "x" + le32(1) + le32(0x12345678u);
  // Dropping the leading "x" puts the count and unit at an odd address, so reading must not depend
  // on four-byte alignment.
  const layout_detection::dictionary_units read =
      layout_detection::read_dictionary(std::string_view(bytes).substr(1));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], 0x12345678u);
}

}  // namespace

namespace {

TEST(LoaderTest, WalkNeverLeavesTheUnits) {
  temp_folder folder;
  KBM model = valid_model();
  // The root leads to unit 1 on "a"; unit 1 says a key ends there, with its value far outside the units.
  const std::uint32_t root = 0x60u << 10;
  const std::uint32_t a_with_value = 0x61u | 0x100u | (0x1FFFFFu << 10);
  model.set_lowercase_dawg(le32(2) + le32(root) + le32(a_with_value));
  // The root's child offset points beyond the units for every byte.
  model.set_exact_dawg(le32(1) + le32(0x1FFFFFu << 10 | 0x200u));
  const auto m = layout_detection::load_model(u16_path(folder.write("m.kbm", model.SerializeAsString())));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(matches(*m, u"aaaa"), 0u);
  // U+FFFF and U+0001 probe both ends of the 16-bit range against the exact root, whose offset
  // lies outside the image.
  EXPECT_EQ(matches(*m, u"\uFFFF\u0001xyz"), 0u);
}

}  // namespace
