#include <filesystem>

#include "os/sim/state.h"
#include "os/sim/world.h"

namespace os::sim {

namespace {

std::u16string normal(const std::filesystem::path& path) {
  return path.lexically_normal().u16string();
}

}  // namespace

void world::deny_file_access(const std::u16string& path, bool denied) {
  lock lk = state_->take();
  if (denied)
    state_->denied_files.insert(normal(path));
  else
    state_->denied_files.erase(normal(path));
}

std::vector<file_operation> world::file_operations() const {
  lock lk = state_->take();
  return state_->file_operations;
}

bool state::file_access_denied(const std::filesystem::path& file) const {
  lock lk = take();
  return denied_files.count(normal(file)) != 0;
}

void state::record_file_operation(file_operation::kind what,
                                  const std::filesystem::path& path,
                                  const std::filesystem::path& to) {
  lock lk = take();
  file_operations.push_back({what, path.u16string(), to.u16string()});
}

}  // namespace os::sim
