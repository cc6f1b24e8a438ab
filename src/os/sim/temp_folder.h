#pragma once

#include <filesystem>
#include <string>

namespace os::sim {

// A folder of its own for a test, a benchmark or a tool on the build machine: made by mkdtemp under $TMPDIR
// (/tmp when that is unset), so that no other process, test or run is given the same one however many run
// at once, and removed with everything in it when the object goes. Throws std::system_error when the
// folder cannot be made.
class temp_folder {
 public:
  // The folder's name is the prefix followed by a unique suffix.
  explicit temp_folder(const std::string& prefix = "kestrune-");
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace os::sim
