/*
 * Tests the lookups for the executable path, the file version and the app-data folder against the
 * simulated desktop. SetUp resets that desktop before each test, so no test sees another's state,
 * and set_executable writes the simulated path while holding the state's lock.
 */
#include "app/paths.h"

#include <gtest/gtest.h>

#include "os/sim/state.h"
#include "os/sim/world.h"

namespace {

class paths : public ::testing::Test {
 protected:
  void SetUp() override { os::sim::desktop().reset(); }

  static void set_executable(const std::u16string& path) {
    os::sim::state& s = os::sim::desktop().internals();
    os::sim::lock lk = s.take();
    s.executable = path;
  }
};

// A path of the given length in units, ending in "\app.exe".
std::u16string path_of_length(std::size_t length) {
  const std::u16string tail = u"\\app.exe";
  // The 3 units of "C:\" and the 8 of the tail are subtracted, so 12 gives one 'd', as in
  // "C:\d\app.exe". Lengths under 11 would wrap the unsigned count.
  return u"C:\\" + std::u16string(length - 3 - tail.size(), u'd') + tail;
}

TEST_F(paths, executable_path_is_read_in_full) {
  // The lengths sit just below, at and just above 260 and 1024, and end at 32767, so both readers
  // must return the path whole at each of these edges.
  for (std::size_t length : {12u, 259u, 260u, 261u, 300u, 1022u, 1023u, 1024u, 5000u, 32767u}) {
    SCOPED_TRACE(length);
    const auto path = path_of_length(length);
    set_executable(path);
    EXPECT_EQ(executable_path(), path);
    EXPECT_EQ(executable_path_long(), path);
  }
}

TEST_F(paths, executable_path_longer_than_windows_allows_is_empty) {
  set_executable(path_of_length(40000));
  EXPECT_EQ(executable_path(), u"");
}

TEST_F(paths, file_version_is_kept_only_when_valid) {
  struct version_case {
    std::optional<os::file_version_numbers> numbers;
    std::optional<std::string> text;
  };
  // The expected text is the four numbers joined with dots. {0, 0, 0, 7} and a file with no
  // version both must give no result.
  const version_case cases[] = {
      {os::file_version_numbers{2020, 2, 20, 1}, "2020.2.20.1"},
      {os::file_version_numbers{1, 0, 0, 0}, "1.0.0.0"},
      {os::file_version_numbers{65535, 65535, 65535, 65535}, "65535.65535.65535.65535"},
      {os::file_version_numbers{0, 0, 0, 7}, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  const std::u16string file = u"C:\\Tools\\app.exe";
  for (const auto& c : cases) {
    // value_or("none") labels the two rows that expect no version.
    SCOPED_TRACE(c.text.value_or("none"));
    os::sim::desktop().set_file_version(file, c.numbers);
    const auto version = file_version(file);
    ASSERT_EQ(version.has_value(), c.text.has_value());
    if (version) {
      EXPECT_EQ(version->text, *c.text);
      EXPECT_TRUE(version->valid);
    }
  }
}

TEST_F(paths, app_data_folder_comes_from_the_shell) {
  os::sim::desktop().set_app_data_folder(u"C:\\Users\\Пётр\\AppData\\Roaming");
  EXPECT_EQ(app_data_folder(), u"C:\\Users\\Пётр\\AppData\\Roaming");
  os::sim::desktop().set_app_data_folder(u"");
  EXPECT_EQ(app_data_folder(), u"");
}

}  // namespace
