#include <filesystem>

#include "os/sim/state.h"
#include "os/sim/world.h"

namespace os::sim {

std::vector<file_operation> world::file_operations() const {
  lock lk = state_->take();
  return state_->file_operations;
}

void state::record_file_operation(file_operation::kind what,
                                  const std::filesystem::path& path,
                                  const std::filesystem::path& to) {
  lock lk = take();
  file_operations.push_back({what, path.u16string(), to.u16string()});
}

}  // namespace os::sim
