// make_fuzz_seeds LAYOUTS_DIR CORPUS_DIR: writes the images of every layout description, in both pointer
// forms, as inputs of the table-reader fuzz target.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "layout_description.h"
#include "layout_image.h"

// Each .txt description in LAYOUTS_DIR yields two seed files, NAME-32 and NAME-64, named by
// pointer width in bits.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_fuzz_seeds LAYOUTS_DIR CORPUS_DIR\n";
    return 2;
  }
  const std::filesystem::path corpus = argv[2];
  std::filesystem::create_directories(corpus);
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".txt") {
      continue;
    }
    const layouts::description layout = layouts::read_description(entry.path());
    for (unsigned pointer_size : {4u, 8u}) {
      // These are the base addresses the fuzz target places each image at, so the absolute
      // pointers built into the image resolve there.
      const std::uint64_t base = pointer_size == 4 ? 0x10000000u : 0x7F1234560000u;
      const layouts::layout_image image = layouts::build_image(layout, pointer_size, base);
      // The root is stored as an offset from the base rather than an address. For example, tables
      // at base+0x2000 give 0x2000, which fits the four header bytes.
      const auto root = static_cast<std::uint32_t>(image.tables - image.base);
      std::ofstream out(corpus / (entry.path().stem().string() + "-" + std::to_string(pointer_size * 8)),
                        std::ios::binary);
      // Header: a form byte (1 for 64-bit pointers), then the root offset, least significant byte
      // first, then the raw image.
      out.put(pointer_size == 8 ? 1 : 0);
      for (int i = 0; i < 4; ++i) {
        out.put(static_cast<char>(root >> (8 * i)));
      }
      out.write(reinterpret_cast<const char*>(image.bytes.data()),
                static_cast<std::streamsize>(image.bytes.size()));
    }
  }
  return 0;
}
