#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "kvt/layout/layout_classifier.h"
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

// A model of the given pairs (ids 1, 2, ... in their order) and fragments.
inline std::string small_model(const std::vector<std::string>& pairs,
                               const std::vector<fragment_entry>& entries) {
  kbm_build::model_writer writer;
  std::int32_t id = 0;
  for (const std::string& pair : pairs)
    writer.add_pair(++id, pair);
  for (const fragment_entry& e : entries)
    writer.add(e.kind, e.fragment, e.trait);
  return writer.build("test");
}

// A model of the pair ru-en (id 1), de-fr (id 2) and the given fragments.
inline std::string small_model(std::initializer_list<fragment_entry> entries) {
  return small_model({"ru-en", "de-fr"}, entries);
}

// A classifier over the model, written as model.kbm into `folder` with its learned words beside it, loaded.
inline std::shared_ptr<LayoutClassifier> loaded_classifier(const std::filesystem::path& folder,
                                                           const std::string& model_bytes,
                                                           const std::shared_ptr<ThreadPool>& pool) {
  const std::filesystem::path model = folder / "model.kbm";
  std::ofstream(model, std::ios::binary | std::ios::trunc) << model_bytes;
  auto classifier =
      std::make_shared<LayoutClassifier>(model.u16string(), (folder / "UserRules").u16string(), pool);
  classifier->load();
  return classifier;
}

inline std::u16string u16_path(const std::filesystem::path& p) {
  return p.u16string();
}
