#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "os/sim/temp_folder.h"

// A fresh folder of the test's own under the system's temporary folder, removed with everything in it at the
// end of the test.
class scratch_folder : public os::sim::temp_folder {
 public:
  scratch_folder() : os::sim::temp_folder("kestrune-app-") {}
};

inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}
