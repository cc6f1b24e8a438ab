/*
 * Answers process queries from the shared simulated state under its lock: image paths, the
 * executable path, file versions, the program's process id, the current thread and the debugger
 * flag. get_os_info always reports is_wow64 as 0.
 */
#include "os/processes.h"

#include "os/sim/state.h"

namespace os {
namespace {

constexpr std::size_t image_path_units = 260;

}  // namespace

std::u16string process_image_path(std::uint32_t process) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.processes.find(process);
  // A path of 260 units or more gives empty, as a 260-unit buffer could not hold it with its
  // terminating zero.
  if (process == 0 || it == s.processes.end() || !it->second.alive || !it->second.openable ||
      it->second.image_path.size() >= image_path_units) {
    return {};
  }
  return it->second.image_path;
}

const os_info& get_os_info() {
  static const os_info info{};
  return info;
}

std::u16string executable_path(std::size_t capacity) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (capacity == 0) {
    return {};
  }
  // Cuts to capacity - 1 units; with capacity 4, a longer path keeps its first 3 units.
  return s.executable.substr(0, capacity - 1);
}

std::optional<file_version_numbers> file_fixed_version(const std::u16string& path) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.file_versions.find(path);
  return it == s.file_versions.end() ? std::nullopt : std::optional<file_version_numbers>(it->second);
}

hmodule own_module() {
  return hmodule{0x400000};
}

process_id current_process_id() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.program_pid;
}

thread_id current_thread_id() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.current_thread(lk);
}

bool debugger_present() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.debugger;
}

}  // namespace os
