// kbdgen LAYOUT.txt OUT.cpp: writes the source of the layout module that LAYOUT.txt describes.
#include <fstream>
#include <iostream>

#include "layout_description.h"
#include "layout_image.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kbdgen LAYOUT.txt OUT.cpp\n";
    return 2;
  }
  try {
    const std::string source = layouts::module_source(layouts::read_description(argv[1]));
    std::ofstream out(argv[2], std::ios::binary);
    out << source;
    if (!out) {
      std::cerr << "kbdgen: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const layouts::parse_error& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
