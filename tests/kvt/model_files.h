#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "model_writer.h"
#include "os/sim/temp_folder.h"

// Small models and files for the tests: a temporary folder of the test's own, removed at the end, and models
// made with the builder's library.
class temp_folder : public os::sim::temp_folder {
 public:
  temp_folder() : os::sim::temp_folder("kestrune-kvt-") {}
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path() / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
};

struct fragment_entry {
  kbm_build::dictionary_kind kind;
  std::u16string fragment;
  kbm_build::trait trait;
};

// A model of the pair ru-en (id 1), de-fr (id 2) and the given fragments.
inline std::string small_model(std::initializer_list<fragment_entry> entries) {
  kbm_build::model_writer writer;
  writer.add_pair(1, "ru-en");
  writer.add_pair(2, "de-fr");
  for (const fragment_entry& e : entries)
    writer.add(e.kind, e.fragment, e.trait);
  return writer.build("test");
}

inline std::u16string u16_path(const std::filesystem::path& p) {
  return p.u16string();
}
