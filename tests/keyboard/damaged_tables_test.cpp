#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "layout_image.h"

using libkeyboard::keystroke;
using libkeyboard::keystrokes;
using namespace keyboard_test;

namespace {

// Tables that are damaged give an unloaded source or empty answers, never a read outside the image (the
// sanitizers watch every test) and never an endless walk.
class damaged_tables : public ::testing::TestWithParam<form> {
 protected:
  void SetUp() override {
    image = layouts::build_image(layout_file("us"), pointer_size(GetParam()), base_of(GetParam()));
  }

  std::size_t root() const { return static_cast<std::size_t>(image.tables - image.base); }
  std::size_t field(unsigned pointer_index) const {
    return root() + pointer_index * pointer_size(GetParam());
  }
  std::uint64_t read(std::size_t at, unsigned width) const {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
      value |= std::uint64_t{image.bytes[at + i]} << (8 * i);
    }
    return value;
  }
  void write(std::size_t at, std::uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) {
      image.bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
  }
  void write_pointer(std::size_t at, std::uint64_t value) { write(at, value, pointer_size(GetParam())); }
  std::size_t target(std::size_t pointer_at) const {
    return static_cast<std::size_t>(read(pointer_at, pointer_size(GetParam())) - image.base);
  }
  libkeyboard::input_source_ptr source() const {
    return source_over(image.base, image.bytes, image.tables, GetParam());
  }

  layouts::layout_image image;
};

INSTANTIATE_TEST_SUITE_P(forms,
                         damaged_tables,
                         ::testing::Values(form::bits32, form::bits64),
                         [](const auto& info) { return form_name(info.param); });

TEST_P(damaged_tables, root_outside_the_image_leaves_the_source_unloaded) {
  const auto s = source_over(image.base, image.bytes, image.base + image.bytes.size(), GetParam());
  EXPECT_FALSE(s->is_valid());
  EXPECT_EQ(s->vk_for_char(u'a'), std::nullopt);
}

TEST_P(damaged_tables, a_pointer_out_of_the_image_reads_as_null) {
  const unsigned p = pointer_size(GetParam());
  const std::uint64_t outside[] = {image.base + image.bytes.size() + 64, image.base + image.bytes.size() - 1,
                                   image.base - 8, 0x1};
  for (std::uint64_t address : outside) {
    SetUp();
    write_pointer(field(1), address);  // the list of character tables
    const auto s = source();
    ASSERT_TRUE(s->is_valid());
    EXPECT_EQ(s->char_for_vk({'A', 0, 0}), std::nullopt);
    EXPECT_EQ(s->vk_for_char(u'a'), std::nullopt);
    EXPECT_EQ(s->vk_for_scan({0x1E, 0, 0}), (keystroke{'A', 0, 0}));  // the scan tables are intact
  }
  SetUp();
  write(field(6) + (p == 4 ? 0 : 4), p == 4 ? 0 : 1,
        p == 4 ? 4 : 4);  // scan table: null, or its high half set
  const auto s = source();
  EXPECT_EQ(s->vk_for_scan({0x1E, 0, 0}), std::nullopt);
  EXPECT_EQ(s->scan_for_vk({'A', 0, 0}), std::nullopt);
  EXPECT_EQ(s->scan_for_vk({0x13, 0, 0}), (keystroke{0x1D, 0, 0}));  // still in the E1 list
}

TEST_P(damaged_tables, missing_modifier_tables_give_no_column) {
  write_pointer(target(field(0)), 0);  // pVkToBit
  auto s = source();
  EXPECT_EQ(s->char_for_vk({'A', 0, 0}), std::nullopt);
  EXPECT_EQ(s->vk_for_char(u'A'), (keystroke{'A', 0, 0}));  // no modifiers can be named for any column
  SetUp();
  write_pointer(field(0), 0);  // pCharModifiers
  s = source();
  EXPECT_EQ(s->char_for_vk({'A', 0, 0}), std::nullopt);
  SetUp();
  write(target(field(0)) + pointer_size(GetParam()), 0xFFFF, 2);  // wMaxModBits far past ModNumber
  s = source();
  EXPECT_EQ(s->char_for_vk({'A', 0x7FFF, 0}), std::nullopt);
  EXPECT_EQ(s->char_for_vk({'A', 0x10000, 0}), std::nullopt);
}

TEST_P(damaged_tables, rows_narrower_than_their_columns_are_skipped) {
  const std::size_t list = target(field(1));
  write(list + pointer_size(GetParam()) + 1, 0, 1);  // cbSize of the first table
  const auto s = source();
  EXPECT_EQ(s->char_for_vk({'A', 0, 0}), std::nullopt);
  EXPECT_EQ(s->char_for_vk({0x20, 0, 0}), u' ');  // the other tables still answer
}

TEST_P(damaged_tables, lists_without_terminators_end_with_the_image) {
  image.bytes.resize(image.bytes.size() - 4);  // the E1 list comes last: cut off its terminator
  auto s = source();
  EXPECT_EQ(s->scan_for_vk({0x13, 0, 0}), (keystroke{0x1D, 0, 0}));
  EXPECT_EQ(s->scan_for_vk({0xFE, 0, 0}), std::nullopt);
  SetUp();
  const std::size_t list = target(field(1));
  const std::size_t entry = 2 * pointer_size(GetParam());
  std::size_t end = list;
  while (read(end, pointer_size(GetParam())) != 0) {
    end += entry;
  }
  write_pointer(end, read(list, pointer_size(GetParam())));  // the list's end repeats its first table
  write(end + pointer_size(GetParam()), 2, 1);
  write(end + pointer_size(GetParam()) + 1, 6, 1);
  s = source();
  EXPECT_EQ(s->char_for_vk({'Q', 0, 0}), u'q');
  EXPECT_EQ(s->vk_for_char(u'ж'), std::nullopt);
}

TEST_P(damaged_tables, empty_lists_give_empty_answers) {
  const auto empty =
      memory_source(layout_text("id 00000409\nvk_to_bit SHIFT 1\nmodifiers 0 1\nscan_count 0\n"), GetParam());
  ASSERT_TRUE(empty->is_valid());
  EXPECT_EQ(empty->vk_for_char(u'a'), std::nullopt);
  EXPECT_EQ(empty->vk_for_scan({0x1E, 0, 0}), std::nullopt);
  EXPECT_EQ(empty->scan_for_vk({'A', 0, 0}), std::nullopt);
  EXPECT_EQ(empty->text_for_scans({{0x1E, 0, 0}}), u"");
  EXPECT_EQ(empty->scans_for_text(u"a"), keystrokes{});
  EXPECT_EQ(empty->decompose(u'ê'), u"ê");
  EXPECT_FALSE(empty->is_dead_char(u'^'));
}

// Every single byte of a small layout's image set to 0x00 and to 0xFF in turn: whatever the damage, every
// conversion ends with an answer.
TEST_P(damaged_tables, any_damaged_byte_is_survived) {
  const layouts::layout_image odd =
      layouts::build_image(layout_file("odd"), pointer_size(GetParam()), base_of(GetParam()));
  for (std::size_t at = 0; at < odd.bytes.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> bytes = odd.bytes;
      bytes[at] = value;
      const auto s = source_over(odd.base, bytes, odd.tables, GetParam());
      s->text_for_scans({{0x1E, 1, 2}, {0x2C, 6, 0}, {0x10, 7, 0}});
      s->scans_for_text(u"aæ§zW");
      s->char_for_vk({'W', 0, 2});
      s->vk_for_scan({0x50, 0, 0});
      s->is_dead_key({'Q', 0, 0});
      s->decompose(u'x');
    }
  }
}

}  // namespace
