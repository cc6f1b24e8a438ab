/*
 * Wraps the Windows process, module and version calls, each returning an empty result on failure
 * rather than an error code. get_os_info reads the WOW64 flag once and keeps it in a
 * function-local static.
 */
#include "os/processes.h"

#include <algorithm>
#include <vector>

#include "os/win_conversions_win.h"

namespace os {
namespace {

os_info read_os_info() {
  os_info info;
  using is_wow64_process_fn = BOOL(WINAPI*)(HANDLE, PBOOL);
  // IsWow64Process is looked up at run time, so a kernel32 without it leaves is_wow64 at 0 instead
  // of failing to load.
  HMODULE kernel = GetModuleHandleW(L"kernel32");
  FARPROC address = kernel ? GetProcAddress(kernel, "IsWow64Process") : nullptr;
  if (address) {
    auto is_wow64_process = reinterpret_cast<is_wow64_process_fn>(reinterpret_cast<void*>(address));
    BOOL wow64 = FALSE;
    if (is_wow64_process(GetCurrentProcess(), &wow64) && wow64 == TRUE) {
      info.is_wow64 = 1;
    }
  }
  return info;
}

}  // namespace

std::u16string process_image_path(std::uint32_t process) {
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (!handle) {
    return {};
  }
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  const bool done = QueryFullProcessImageNameW(handle, 0, path, &length) != FALSE;
  // The handle is closed before the result is checked, so every path after a successful
  // OpenProcess releases it.
  CloseHandle(handle);
  if (!done || length >= MAX_PATH) {
    return {};
  }
  return win::u16(path, length);
}

const os_info& get_os_info() {
  // A function-local static is filled once, even when several threads arrive together.
  static const os_info info = read_os_info();
  return info;
}

std::u16string executable_path(std::size_t capacity) {
  if (capacity == 0) {
    return {};
  }
  std::vector<wchar_t> buffer(capacity);
  const DWORD written = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(capacity));
  if (written == 0) {
    return {};
  }
  // GetModuleFileNameW returns capacity when it cuts the path, so the length is clamped to
  // capacity - 1; with capacity 10 and a longer path, 9 units are kept.
  const std::size_t length = std::min<std::size_t>(written, capacity - 1);
  return win::u16(buffer.data(), length);
}

std::optional<file_version_numbers> file_fixed_version(const std::u16string& path) {
  const std::wstring native_path = win::wide(path);
  DWORD ignored = 0;
  // A size of 0 means the file has no version block or it cannot be read.
  const DWORD size = GetFileVersionInfoSizeW(native_path.c_str(), &ignored);
  if (size == 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> block(size);
  if (!GetFileVersionInfoW(native_path.c_str(), 0, size, block.data())) {
    return std::nullopt;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  // The root query yields the fixed block, which is rejected unless the pointer is set, the size
  // covers VS_FIXEDFILEINFO and the signature field matches.
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size) || !fixed ||
      fixed_size < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD) {
    return std::nullopt;
  }
  file_version_numbers version;
  // Each 32-bit field holds two parts: dwFileVersionMS 0x00020005 gives major 2 and minor 5.
  version.major = HIWORD(fixed->dwFileVersionMS);
  version.minor = LOWORD(fixed->dwFileVersionMS);
  version.build = HIWORD(fixed->dwFileVersionLS);
  version.revision = LOWORD(fixed->dwFileVersionLS);
  return version;
}

hmodule own_module() {
  return win::from_native<hmodule>(GetModuleHandleW(nullptr));
}

process_id current_process_id() {
  return GetCurrentProcessId();
}

thread_id current_thread_id() {
  return GetCurrentThreadId();
}

bool debugger_present() {
  return IsDebuggerPresent() != FALSE;
}

}  // namespace os
