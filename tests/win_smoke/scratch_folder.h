#pragma once

#include <filesystem>

namespace smoke {

// A new folder under the system's temporary folder, named from the system's random generator and made only
// where no folder of that name exists yet, as mkdtemp makes one; removed with all it holds at the end. Its
// path is empty when no folder could be made.
class scratch_folder {
 public:
  scratch_folder();
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace smoke
