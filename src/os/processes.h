#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "os/handles.h"

// Processes: image paths, the WOW64 flag, the program's own path, module and ids, file versions.
namespace os {

// The full image path of a process (OpenProcess with limited query rights, QueryFullProcessImageNameW into
// 260 units); empty for process 0, a process that is gone or refuses the query, or a path that does not fit.
std::u16string process_image_path(std::uint32_t process);

// Filled once, on first use, safely from several threads; every call gives the same record.
struct os_info {
  std::int32_t is_wow64 = 0;  // 1 when a 32-bit process runs on 64-bit Windows
};
const os_info& get_os_info();

// The program's own executable path (GetModuleFileNameW) into a buffer of `capacity` units; a longer path
// comes back cut to capacity - 1 units, as the system cuts it; empty on failure.
std::u16string executable_path(std::size_t capacity);

// The fixed version of a file's version block (dwFileVersionMS / dwFileVersionLS); empty when it has none.
struct file_version_numbers {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;
};
std::optional<file_version_numbers> file_fixed_version(const std::u16string& path);

hmodule own_module();
process_id current_process_id();
thread_id current_thread_id();
bool debugger_present();

}  // namespace os
