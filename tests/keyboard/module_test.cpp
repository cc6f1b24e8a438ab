/*
 * Checks real generated layout modules against the table readers. Compile-time asserts tie each
 * field offset and record size that the native reader computes to the compiler's layout of the kbd
 * records, so a mismatch fails the build. The tests load modules by absolute path and check that
 * the exported tables lie inside the image. They decode Russian text from scan codes and confirm
 * that bare names, missing files and empty paths are not loaded.
 */
#include <cstddef>

#include <gtest/gtest.h>

#include "base/utf.h"
#include "keyboard/input_source_win.h"
#include "keyboard/kbd_records.h"
#include "keyboard/layout_library.h"

using namespace libkeyboard;

namespace {

// The native records of a generated module lie where the reader of this process's pointer form looks.
constexpr table_form native = sizeof(void*) == 8 ? form64 : form32;
// Each offset that table_form computes for this process's pointer width must equal the offset the
// compiler gives the matching field of the native struct.
static_assert(offsetof(kbd::kbd_tables, vk_to_wchar_tables) == native.vk_to_wchar_tables());
static_assert(offsetof(kbd::kbd_tables, dead_keys) == native.dead_keys());
static_assert(offsetof(kbd::kbd_tables, vsc_to_vk) == native.vsc_to_vk());
static_assert(offsetof(kbd::kbd_tables, max_vsc_to_vk) == native.max_vsc_to_vk());
static_assert(offsetof(kbd::kbd_tables, vsc_to_vk_e0) == native.vsc_to_vk_e0());
static_assert(offsetof(kbd::kbd_tables, vsc_to_vk_e1) == native.vsc_to_vk_e1());
static_assert(offsetof(kbd::modifiers<8>, max_mod_bits) == native.max_mod_bits());
static_assert(offsetof(kbd::modifiers<8>, mod_number) == native.mod_number());
static_assert(offsetof(kbd::vk_to_wchar_table, modifications) == native.table_modifications());
static_assert(offsetof(kbd::vk_to_wchar_table, row_size) == native.table_row_size());
static_assert(sizeof(kbd::vk_to_wchar_table) == native.table_entry_size());
// Dead-key and scan-to-key records have fixed sizes and field offsets in both forms.
static_assert(sizeof(kbd::dead_key) == dead_key_size && sizeof(kbd::vsc_vk) == vsc_vk_size);
static_assert(offsetof(kbd::vsc_vk, vk) == 2 && offsetof(kbd::dead_key, composed) == 4);

std::u16string module(const std::string& name) {
  return base::utf8_to_utf16(std::string(KESTRUNE_LAYOUT_DIR) + "/kbd_" + name + ".so");
}

TEST(layout_module, loads_by_absolute_path_and_exports_its_tables) {
  layout_library library = layout_library::load(module("ru"));
  ASSERT_TRUE(library.loaded());
  const std::uint64_t tables = library.descriptor(8);
  // The 80 bytes starting at the tables address must lie within the loaded image.
  EXPECT_TRUE(library.image().contains(tables, 10 * 8));
  const int on_the_stack = 0;
  // A stack address lies outside any module image, so contains must reject it.
  EXPECT_FALSE(library.image().contains(reinterpret_cast<std::uintptr_t>(&on_the_stack), 1));
  EXPECT_EQ(library.image().read_u32(reinterpret_cast<std::uintptr_t>(&on_the_stack)), 0u);

  const input_source_win64 ru(os::hkl{0x04190419}, "ru", std::move(library));
  ASSERT_TRUE(ru.is_valid());
  // Scan codes 0x22 0x23 0x30 0x20 0x14 0x31 with no modifiers are the keys g h b d t n, which the
  // Russian tables turn into привет.
  EXPECT_EQ(
      ru.text_for_scans({{0x22, 0, 0}, {0x23, 0, 0}, {0x30, 0, 0}, {0x20, 0, 0}, {0x14, 0, 0}, {0x31, 0, 0}}),
      u"привет");
  EXPECT_EQ(ru.language(), "ru");
}

TEST(layout_module, a_bare_name_or_missing_file_is_not_loaded) {
  // A kbd_us module exists in the layout directory, yet the bare name is not looked up there.
  EXPECT_FALSE(layout_library::load(u"kbd_us.so").loaded());
  EXPECT_FALSE(layout_library::load(module("missing")).loaded());
  EXPECT_FALSE(layout_library::load(u"").loaded());
  // A source over an unloaded library is invalid but still reports the language it was given.
  const input_source_win64 none(os::hkl{0x04090409}, "en", layout_library::load(u"kbd_us.so"));
  EXPECT_FALSE(none.is_valid());
  EXPECT_EQ(none.language(), "en");
}

TEST(layout_module, every_generated_module_loads) {
  for (const std::string name : {"us", "ru", "uk", "be", "de", "odd"}) {
    const input_source_win64 source(os::hkl{0x04090409}, "", layout_library::load(module(name)));
    EXPECT_TRUE(source.is_valid()) << name;
    // Each module must map a letter a, Latin or Cyrillic, to some virtual key.
    EXPECT_TRUE(source.vk_for_char(u'a') || source.vk_for_char(u'а')) << name;
  }
}

}  // namespace
