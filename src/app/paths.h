#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/semantic_version.h"

// The running executable's full path; empty on failure. A path longer than the first buffer is read again
// with a larger one, so it is never cut.
std::u16string executable_path();
// The same, starting with room for 1023 units.
std::u16string executable_path_long();

// The user's roaming application-data folder; empty on failure.
std::u16string app_data_folder();

// The last element of a path: the text after its last backslash or slash, never reaching into a drive name.
std::u16string path_file_name(std::u16string_view path);

// The file's fixed version as "a.b.c.d", present only when the file has one and it reads as a valid version.
std::optional<semantic_version> file_version(const std::u16string& path);
