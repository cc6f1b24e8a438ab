/*
 * Checks that path_file_name returns what follows the last backslash, slash or drive colon, and
 * gives empty when the path ends in one of them or is empty.
 */
#include "app/paths.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace {

struct file_name_case {
  std::u16string path;
  std::u16string name;
};

const file_name_case file_name_cases[] = {
    {u"C:\\Tools\\app.exe", u"app.exe"},
    {u"C:/Tools/app.exe", u"app.exe"},
    {u"C:\\Tools/sub\\app.exe", u"app.exe"},
    {u"C:\\Tools\\", u""},
    {u"C:\\app.exe", u"app.exe"},
    {u"C:app.exe", u"app.exe"},
    {u"C:", u""},
    {u"\\app.exe", u"app.exe"},
    {u"\\\\server\\share\\Кестрюн.exe", u"Кестрюн.exe"},
    {u"app.exe", u"app.exe"},
    {u"/opt/kestrune/kestrune-sim", u"kestrune-sim"},
    {u"", u""},
};

TEST(path_file_name, takes_last_element) {
  for (const auto& c : file_name_cases) {
    // The path is converted to UTF-8 so a failing case, including the Cyrillic one, can be printed
    // in the message.
    EXPECT_EQ(path_file_name(c.path), c.name) << base::utf16_to_utf8(c.path);
  }
}

}  // namespace
