// ui-pack <ui folder> <archive out> <C++ source out>: packs the folder's files into a UI archive and writes
// the archive and a C++ source that embeds it as kestrune::ui_archive().
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui_archive_format.h"

namespace fs = std::filesystem;
namespace format = kestrune::ui_archive_format;

namespace {

// One archive item: its path, with parts joined by "/", and the file's raw bytes.
struct item {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// The files under the folder in archive order: entries sorted by name, a sub-folder's items where its name
// sorts.
bool collect(const fs::path& folder, const std::string& prefix, std::vector<item>& items) {
  // Names are compared as byte strings, so the archive order does not depend on the order the
  // directory yields.
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    // A single upper-case ASCII letter anywhere in a name stops the whole pack. The name is
    // reported with its path prefix.
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
      std::cerr << "ui-pack: item names are lower case: " << prefix + name << "\n";
      return false;
    }
    // Sub-folder items get the prefix "name/", so stored paths always use "/" on every platform.
    if (entry.is_directory()) {
      if (!collect(entry.path(), prefix + name + "/", items)) {
        return false;
      }
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    items.push_back({prefix + name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
    // Reading to the end sets eof, which is expected. A file that could not be opened or read ends
    // with neither good nor eof set.
    if (!in.good() && !in.eof()) {
      std::cerr << "ui-pack: cannot read " << entry.path() << "\n";
      return false;
    }
  }
  return true;
}

// Archive integers are written low byte first.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
  }
}

bool write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// The archive as decimal byte values, 24 to a line.
std::string cpp_source(const std::vector<std::uint8_t>& archive) {
  std::string text =
      "#include \"app/ui_archive.h\"\n\nnamespace kestrune {\nnamespace {\n\nconst std::uint8_t bytes[] = {";
  for (std::size_t i = 0; i < archive.size(); ++i) {
    text += (i % 24 == 0 ? "\n    " : " ") + std::to_string(archive[i]) + ",";
  }
  text +=
      "\n};\n\n}  // namespace\n\nstd::pair<const std::uint8_t*, std::size_t> ui_archive() {\n"
      "  return {bytes, sizeof bytes};\n}\n\n}  // namespace kestrune\n";
  return text;
}

}  // namespace

// Exits with 2 on wrong usage and 1 on any pack or write failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ui-pack <ui folder> <archive out> <C++ source out>\n";
    return 2;
  }
  std::vector<item> items;
  if (!collect(argv[1], "", items)) {
    return 1;
  }
  std::vector<std::u16string> paths;
  for (const auto& it : items) {
    // Each byte of the path becomes one char16_t unit, so only ASCII names come out as the same
    // text.
    paths.emplace_back(it.path.begin(), it.path.end());
  }
  // The result is empty when there are too many items for the tree; lo, eq and hi are stored as
  // 16-bit values.
  const auto tree = format::build_path_tree(paths);
  if (!tree) {
    std::cerr << "ui-pack: too many items for the path tree\n";
    return 1;
  }

  // The layout is: magic, the node count, the nodes, the item count, one entry per item, then
  // every item's body in item order.
  std::vector<std::uint8_t> archive(std::begin(format::magic), std::end(format::magic));
  put_u32(archive, static_cast<std::uint32_t>(tree->size()));
  for (const auto& node : *tree) {
    put_u16(archive, node.unit);
    put_u16(archive, static_cast<std::uint16_t>(node.lo));
    put_u16(archive, static_cast<std::uint16_t>(node.eq));
    put_u16(archive, static_cast<std::uint16_t>(node.hi));
  }
  put_u32(archive, static_cast<std::uint32_t>(items.size()));
  std::vector<std::uint8_t> body;
  // The first body starts after all entries. At this point the archive holds everything up to and
  // including the item count.
  std::size_t offset = archive.size() + items.size() * format::entry_bytes;
  for (const auto& it : items) {
    // An item is stored packed only when that makes it smaller.
    std::vector<std::uint8_t> packed = format::lzf_pack(it.bytes.data(), it.bytes.size());
    const bool use_packed = !it.bytes.empty() && packed.size() < it.bytes.size();
    const std::vector<std::uint8_t>& stored = use_packed ? packed : it.bytes;
    put_u32(archive, static_cast<std::uint32_t>(offset));
    put_u32(archive, static_cast<std::uint32_t>(stored.size()));
    // The third field holds the unpacked size for a packed item and 0 for a raw one. An empty file
    // is always stored raw.
    put_u32(archive, use_packed ? static_cast<std::uint32_t>(it.bytes.size()) : 0);
    body.insert(body.end(), stored.begin(), stored.end());
    offset += stored.size();
  }
  archive.insert(archive.end(), body.begin(), body.end());

  // The same bytes go out both as the archive file and as the embedding source.
  if (!write_file(argv[2], std::string(archive.begin(), archive.end())) ||
      !write_file(argv[3], cpp_source(archive))) {
    std::cerr << "ui-pack: cannot write the output\n";
    return 1;
  }
  return 0;
}
