#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "checks.h"
#include "os/bounded_file.h"
#include "os/replace_file.h"
#include "scratch_folder.h"

// The files the program reads and rewrites whole, on the real system: a save replaces a file that is there, a
// file another program holds open without sharing reads as unreadable (not as damaged) and is left as it
// was, and a damaged file is set aside beside an earlier set-aside, never over it.
namespace smoke {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string files_are_replaced_left_alone_and_set_aside() {
  const scratch_folder folder;
  if (folder.path().empty()) {
    return "no scratch folder";
  }
  const fs::path file = folder.path() / L"appconfig.json";
  if (!os::replace_file(file, "first") || !os::replace_file(file, "second") || file_text(file) != "second") {
    return "a save did not replace the file";
  }
  const HANDLE held =
      CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    return "the file could not be held open";
  }
  const os::bounded_file while_held = os::read_bounded_file(file, 1024);
  CloseHandle(held);
  if (while_held.result != os::bounded_file::outcome::unreadable) {
    return "a file held open without sharing did not read as unreadable";
  }
  if (file_text(file) != "second") {
    return "the file held open changed";
  }
  for (const char* damage : {"damaged once", "damaged again"}) {
    if (!os::replace_file(file, damage) || !os::set_aside_damaged(file)) {
      return std::string("the file ") + damage + " was not set aside";
    }
  }
  fs::path first_aside = file;
  first_aside += L".damaged";
  fs::path second_aside = file;
  second_aside += L".damaged.1";
  if (file_text(first_aside) != "damaged once" || file_text(second_aside) != "damaged again") {
    return "a set-aside replaced an earlier one";
  }
  return {};
}

}  // namespace smoke
