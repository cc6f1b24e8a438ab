/*
 * Tests get_input_source on a simulated desktop with five layouts installed and German left out. A
 * source is loaded from the module its registry entry names, and sources are cached per layout
 * handle, failed ones included. A Layout File value that is not text, or is a bare file name,
 * gives an invalid source, and two threads asking at once share one source.
 */
#include <thread>

#include "keyboard/input_source.h"
#include "os/registry.h"
#include "sim_fixture.h"

using namespace keyboard_test;
namespace ks = libkeyboard::sim;

namespace {

// Each layout's entry sits below this key under eight hex digits and holds a Layout File value.
const std::u16string layouts_key = u"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\";

class input_source_system : public desktop_test {
 protected:
  void SetUp() override {
    desktop_test::SetUp();
    install({ks::us_english, ks::russian, ks::odd_layout, ks::ukrainian, ks::belarusian});
  }
};

TEST_F(input_source_system, a_layout_is_read_from_the_module_its_registry_entry_names) {
  const auto ru = libkeyboard::get_input_source(ks::russian);
  ASSERT_TRUE(ru->is_valid());
  EXPECT_EQ(ru->hkl(), ks::russian);
  EXPECT_EQ(ru->language(), "ru");
  // The Latin keys g h b d t n, read back through the Russian tables, give привет.
  EXPECT_EQ(ru->translate_text_from(u"ghbdtn", libkeyboard::get_input_source(ks::us_english)), u"привет");
  EXPECT_EQ(libkeyboard::get_input_source(ks::russian), ru);
  EXPECT_EQ(desktop().thread_layout(desktop().program_thread()),
            ks::us_english);  // activated for one call only
}

TEST_F(input_source_system, a_language_without_an_iso_name_still_loads) {
  const auto odd = libkeyboard::get_input_source(ks::odd_layout);
  EXPECT_TRUE(odd->is_valid());
  EXPECT_EQ(odd->language(), "");
}

TEST_F(input_source_system, a_layout_that_cannot_be_loaded_stays_unloaded_and_is_not_tried_again) {
  const auto de = libkeyboard::get_input_source(ks::german);  // not installed: it cannot be activated
  EXPECT_FALSE(de->is_valid());
  EXPECT_EQ(de->language(), "de");
  ks::install_layouts({ks::us_english, ks::german});
  // install_layouts alone does not clear the cache, so the failed source found earlier is returned
  // and stays invalid.
  EXPECT_EQ(libkeyboard::get_input_source(ks::german), de);
  EXPECT_FALSE(libkeyboard::get_input_source(ks::german)->is_valid());
}

TEST_F(input_source_system, a_layout_file_value_that_is_no_text_is_not_loaded) {
  // Ukrainian's Layout File becomes a DWORD, so no module path can be read from it.
  desktop().registry_set_dword(os::hkey_local_machine, layouts_key + u"00000422", u"Layout File", 7);
  EXPECT_FALSE(libkeyboard::get_input_source(ks::ukrainian)->is_valid());
}

TEST_F(input_source_system, a_bare_layout_file_name_is_not_searched_for_beside_the_program) {
  desktop().registry_set_string(os::hkey_local_machine, layouts_key + u"00000423", u"Layout File",
                                u"kbd_be.so");
  EXPECT_FALSE(libkeyboard::get_input_source(ks::belarusian)->is_valid());
}

// Both threads make the first request for Russian at the same time; each must receive the same
// pointer, and that source must be loaded.
TEST_F(input_source_system, threads_asking_at_once_get_one_source) {
  libkeyboard::input_source_ptr first;
  libkeyboard::input_source_ptr second;
  std::thread other([&] { first = libkeyboard::get_input_source(ks::russian); });
  second = libkeyboard::get_input_source(ks::russian);
  other.join();
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->is_valid());
}

}  // namespace
