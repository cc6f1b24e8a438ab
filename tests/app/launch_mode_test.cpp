/*
 * Checks that parse_launch_mode takes the mode from the first argument that is exactly --install
 * or --remove in any letter case, and gives normal when no argument is.
 */
#include "app/launch_mode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// name is printed with a failing expectation so the rows can be told apart.
struct launch_case {
  const char* name;
  std::vector<std::u16string> arguments;
  launch_mode expected;
};

TEST(LaunchMode, ChosenByTheFirstWholeSwitch) {
  // A switch must be the whole argument: an =value, another prefix or a single dash makes it
  // unknown. Unknown arguments, such as a program path, are skipped rather than ending the search.
  const launch_case cases[] = {
      {"no argument", {}, launch_mode::normal},
      {"install", {u"--install"}, launch_mode::install},
      {"remove", {u"--remove"}, launch_mode::remove},
      {"letter case ignored", {u"--INSTALL"}, launch_mode::install},
      {"mixed case", {u"--ReMoVe"}, launch_mode::remove},
      {"a value after an equals sign", {u"--install=yes"}, launch_mode::normal},
      {"another prefix", {u"/--remove"}, launch_mode::normal},
      {"a single dash", {u"-install"}, launch_mode::normal},
      {"anywhere in the list", {u"C:\\Tools\\Kestrune.exe", u"--verbose", u"--remove"}, launch_mode::remove},
      {"the first of both wins", {u"--remove", u"--install"}, launch_mode::remove},
      {"the first of both wins, other order", {u"--install", u"--remove"}, launch_mode::install},
      {"unknown arguments only", {u"install", u"remove"}, launch_mode::normal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_launch_mode(c.arguments), c.expected) << c.name;
  }
}

}  // namespace
