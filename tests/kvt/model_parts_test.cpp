/*
 * Compares load_model with protobuf's own parse of KBM over hand-encoded wire-format bytes.
 * Unknown fields, nested groups and malformed tags, varints and lengths are appended to a small
 * valid model. Every prefix of that model and single-byte changes at each position are checked as
 * well. A second test shows that when field 2, the lower-case image, occurs more than once the
 * last copy decides what matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kbm.pb.h"
#include "kvt/layout/loader.h"
#include "model_files.h"

namespace {

using kbm_build::dictionary_kind;

// Base-128 varint, low seven bits first, the high bit set on every byte but the last: 300 gives
// 0xAC 0x02.
std::string varint(std::uint64_t v) {
  std::string out;
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  return out + static_cast<char>(v);
}

// A field key: tag(9, 3) is 75, which opens group 9, and tag(9, 4) is 76, which closes it.
std::string tag(std::uint32_t number, std::uint32_t wire_type) {
  return varint(std::uint64_t{number} << 3 | wire_type);
}

// Wire type 2: key, payload length as a varint, then the payload.
std::string delimited(std::uint32_t number, const std::string& payload) {
  return tag(number, 2) + varint(payload.size()) + payload;
}

// An unknown group of the given field number holding `depth` groups nested in each other.
std::string nested_groups(int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i)
    out += tag(9, 3);
  // A varint field 10 gives the innermost group content before the groups close in reverse order.
  out += tag(10, 0) + varint(1);
  for (int i = 0; i < depth; ++i)
    out += tag(9, 4);
  return out;
}

const std::string model = small_model(
    {{dictionary_kind::lowercase, u"ab", {1, 2, false}}, {dictionary_kind::exact, u"Cd", {1, 3, false}}});

bool loads(const temp_folder& folder, const std::string& bytes) {
  return layout_detection::load_model(u16_path(folder.write("m.kbm", bytes))) != nullptr;
}

bool parses(const std::string& bytes) {
  KBM parsed;
  // An empty string parses as an empty message, so it counts as rejected here, in line with the
  // loader refusing an empty file.
  return !bytes.empty() && parsed.ParseFromString(bytes);
}

// The loader reads the dictionary images in place and parses the rest of the message: it must accept
// exactly the files that parsing the whole message accepts.
TEST(ModelPartsTest, AcceptsExactlyWhatTheParserAccepts) {
  temp_folder folder;
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"model", model},
      {"unknown_varint_fixed_and_bytes", model + tag(7, 0) + varint(~0ull) + tag(8, 1) + std::string(8, 'x') +
                                             tag(11, 5) + "abcd" + delimited(12, "zz")},
      {"unknown_group", model + nested_groups(1)},
      {"groups_at_the_depth_limit", model + nested_groups(100)},
      {"groups_beyond_the_depth_limit", model + nested_groups(101)},
      {"group_without_end", model + tag(9, 3) + tag(10, 0) + varint(1)},
      {"group_ended_by_another_number", model + tag(9, 3) + tag(8, 4)},
      {"end_group_at_top", model + tag(9, 4)},
      {"tag_zero", model + std::string(1, '\0') + tag(7, 0) + varint(1)},
      {"field_number_zero", model + tag(0, 1) + std::string(8, 'x')},
      {"wire_type_six", model + tag(7, 6)},
      {"tag_of_six_bytes", model + "\x80\x80\x80\x80\x80\x01" + varint(1)},
      {"tag_of_five_bytes", model + "\xB8\x80\x80\x80\x00" + varint(1)},
      {"varint_of_eleven_bytes", model + tag(7, 0) + std::string(10, '\x80') + "\x01"},
      {"varint_of_ten_bytes", model + tag(7, 0) + std::string(9, '\x80') + "\x7F"},
      {"length_fifth_byte_too_big", model + tag(12, 2) + "\x80\x80\x80\x80\x08"},
      {"length_beyond_the_end", model + tag(12, 2) + varint(100) + "ab"},
      {"image_length_beyond_the_end", model + tag(2, 2) + varint(100) + "ab"},
      {"image_as_varint", model + tag(2, 0) + varint(5)},
      {"image_with_long_tag", model + "\x92\x00" + varint(4) + std::string(4, '\0')},
      {"image_then_bad_version", model + delimited(2, "") + delimited(1, "\xFF")},
      {"fixed64_cut_short", model + tag(8, 1) + "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(loads(folder, c.bytes), parses(c.bytes)) << c.name;
  // Every prefix, from no bytes to one short of the whole, must be judged alike by both.
  for (std::size_t n = 0; n < model.size(); ++n)
    EXPECT_EQ(loads(folder, model.substr(0, n)), parses(model.substr(0, n))) << "first " << n << " bytes";
  for (std::size_t at = 0; at < model.size(); ++at) {
    // Each position is overwritten with each of three values, and both judgements must agree on
    // every result.
    for (char byte : {'\x00', '\x0B', '\xFF'}) {
      std::string damaged = model;
      damaged[at] = byte;
      EXPECT_EQ(loads(folder, damaged), parses(damaged)) << "byte " << at << " set to " << int(byte);
    }
  }
}

TEST(ModelPartsTest, LastImageOfAFieldCounts) {
  temp_folder folder;
  const std::string other = small_model({{dictionary_kind::lowercase, u"xy", {1, 2, false}}});
  KBM parsed;
  ASSERT_TRUE(parsed.ParseFromString(other));
  struct {
    const char* name;
    std::string bytes;
    // Expected match counts for "ab" from the original image and "xy" from the appended one.
    std::size_t ab, xy;
  } cases[] = {
      {"later_image", model + delimited(2, parsed.lowercase_dawg()), 0, 1},
      {"later_empty_image", model + delimited(2, ""), 0, 0},
      {"image_as_varint_is_no_image", model + tag(2, 0) + varint(5), 1, 0},
  };
  for (const auto& c : cases) {
    const auto m = layout_detection::load_model(u16_path(folder.write("m.kbm", c.bytes)));
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->match(u"ab", {"ru", "en"}, 1).size(), c.ab) << c.name;
    EXPECT_EQ(m->match(u"xy", {"ru", "en"}, 1).size(), c.xy) << c.name;
    // The exact image is never replaced, so "Cd" matches in every case.
    EXPECT_EQ(m->match(u"Cd", {"ru", "en"}, 1).size(), 1u) << c.name;
  }
}

}  // namespace
