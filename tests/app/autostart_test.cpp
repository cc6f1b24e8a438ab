/*
 * Checks set_autorun and remove_autorun against the simulated desktop's registry: each writes or
 * deletes one value under the current user's Run key, named by the path's file name and holding
 * the quoted path plus a space. Each case starts from a reset desktop and reads the result back
 * through run_value.
 */
#include "app/autostart.h"

#include <gtest/gtest.h>

#include "os/registry.h"
#include "os/sim/world.h"

namespace {

const std::u16string run_key = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class autostart : public ::testing::Test {
 protected:
  // Resetting before each case leaves no key or value from an earlier case.
  void SetUp() override { os::sim::desktop().reset(); }

  static std::optional<os::registry_value> run_value(const std::u16string& name) {
    return os::sim::desktop().registry_get(os::hkey_current_user, run_key, name);
  }
};

// Text as the registry stores it: UTF-16 little-endian units with the terminating zero.
std::vector<std::uint8_t> stored_text(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  // Appending the zero gives the terminator its own two bytes; low byte first, so u"A" becomes
  // 0x41 0x00 0x00 0x00.
  for (char16_t unit : text + u'\0') {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

TEST_F(autostart, value_is_written_and_deleted_alone) {
  os::sim::desktop().registry_set_string(os::hkey_current_user, run_key, u"Other.exe", u"other");

  EXPECT_TRUE(set_autorun(u"C:\\Tools\\app.exe"));
  const auto value = run_value(u"app.exe");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, os::reg_sz);
  // The trailing space after the closing quote is part of the stored text.
  EXPECT_EQ(value->data, stored_text(u"\"C:\\Tools\\app.exe\" "));

  EXPECT_TRUE(remove_autorun(u"C:\\Tools\\app.exe"));
  EXPECT_FALSE(run_value(u"app.exe"));
  EXPECT_EQ(os::sim::desktop().registry_get_string(os::hkey_current_user, run_key, u"Other.exe"), u"other");
  // The value is already gone, so a second removal reports false.
  EXPECT_FALSE(remove_autorun(u"C:\\Tools\\app.exe"));
}

TEST_F(autostart, writing_creates_the_run_key) {
  os::sim::desktop().registry_remove_key(os::hkey_current_user, run_key);
  // Removing from a missing key reports false rather than creating the key.
  EXPECT_FALSE(remove_autorun(u"C:\\Tools\\app.exe"));
  EXPECT_TRUE(set_autorun(u"C:\\Tools\\app.exe"));
  EXPECT_TRUE(run_value(u"app.exe"));
}

TEST_F(autostart, value_text_must_fit_its_buffer) {
  const std::u16string folder = u"C:\\";
  const std::u16string file = u"\\app.exe";
  // 3 + 505 + 8 = 516 units, the longest accepted path.
  const auto longest = folder + std::u16string(516 - folder.size() - file.size(), u'd') + file;
  EXPECT_TRUE(set_autorun(longest));
  EXPECT_TRUE(remove_autorun(longest));
  // One more unit makes 517, which is refused and writes nothing.
  EXPECT_FALSE(set_autorun(u"d" + longest));
  EXPECT_FALSE(run_value(u"app.exe"));
}

TEST_F(autostart, path_without_file_name_touches_nothing) {
  os::sim::desktop().registry_set_string(os::hkey_current_user, run_key, u"", u"default");
  EXPECT_FALSE(set_autorun(u""));
  EXPECT_FALSE(set_autorun(u"C:\\Tools\\"));
  EXPECT_FALSE(remove_autorun(u""));
  EXPECT_EQ(os::sim::desktop().registry_get_string(os::hkey_current_user, run_key, u""), u"default");
}

TEST_F(autostart, refused_access_gives_false) {
  os::sim::desktop().registry_create_key(os::hkey_current_user, run_key);
  // Only querying is allowed, so both writing and deleting fail.
  os::sim::desktop().registry_limit_access(os::hkey_current_user, run_key, os::key_query_value);
  EXPECT_FALSE(set_autorun(u"C:\\Tools\\app.exe"));
  EXPECT_FALSE(remove_autorun(u"C:\\Tools\\app.exe"));
  EXPECT_FALSE(run_value(u"app.exe"));
}

}  // namespace
