// ui-unpack <archive> <out folder> <item path>...: reads the named items out of a built UI archive with the
// program's own archive reader and writes each to <out folder>/<item path>, so that tests serve exactly the
// bytes the program embeds.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui_archive.h"
#include "base/utf.h"

namespace fs = std::filesystem;

namespace {

// An item path names a file below the output folder: relative, without empty, "." or ".." parts.
bool is_item_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos) {
    return false;
  }
  for (const auto& part : fs::path(path)) {
    const std::string name = part.string();
    if (name.empty() || name == "." || name == "..") {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: ui-unpack <archive> <out folder> <item path>...\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> archive{std::istreambuf_iterator<char>(in), {}};
  if (!in.good() && !in.eof()) {
    std::cerr << "ui-unpack: cannot read " << argv[1] << "\n";
    return 1;
  }
  kestrune::ui_archive_reader reader(archive.data(), archive.size());
  if (!reader.valid()) {
    std::cerr << "ui-unpack: not a UI archive: " << argv[1] << "\n";
    return 1;
  }
  const fs::path out_folder = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string path = argv[i];
    if (!is_item_path(path)) {
      std::cerr << "ui-unpack: not an item path: " << path << "\n";
      return 1;
    }
    const auto bytes = reader.find(base::utf8_to_utf16(path));
    if (!bytes) {
      std::cerr << "ui-unpack: no item " << path << "\n";
      return 1;
    }
    const fs::path target = out_folder / path;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
      std::cerr << "ui-unpack: cannot write " << target << "\n";
      return 1;
    }
  }
  return 0;
}
