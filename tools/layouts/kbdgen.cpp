// kbdgen [--wow64] LAYOUT.txt OUT.cpp: writes the source of the layout module that LAYOUT.txt describes, with
// the platform's own table pointers, or with --wow64 in the WOW64 form of a 32-bit module.
#include <cstring>
#include <fstream>
#include <iostream>

#include "layout_description.h"
#include "layout_image.h"

int main(int argc, char** argv) {
  const bool wow64 = argc == 4 && std::strcmp(argv[1], "--wow64") == 0;
  if (argc != 3 && !wow64) {
    std::cerr << "usage: kbdgen [--wow64] LAYOUT.txt OUT.cpp\n";
    return 2;
  }
  const char* description = argv[argc - 2];
  const char* output = argv[argc - 1];
  try {
    const std::string source =
        layouts::module_source(layouts::read_description(description),
                               wow64 ? layouts::module_form::wow64 : layouts::module_form::own);
    std::ofstream out(output, std::ios::binary);
    out << source;
    if (!out) {
      std::cerr << "kbdgen: cannot write " << output << "\n";
      return 1;
    }
  } catch (const layouts::parse_error& e) {
    std::cerr << description << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
