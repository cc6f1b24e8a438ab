#include <windows.h>

#include <algorithm>

#include "os/replace_file.h"

namespace os {

bool write_new_file(const std::filesystem::path& file, std::string_view bytes) {
  const HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  bool written = true;
  while (written && !bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD count = 0;
    written = WriteFile(handle, bytes.data(), piece, &count, nullptr) != FALSE && count > 0;
    bytes.remove_prefix(count);
  }
  written = written && FlushFileBuffers(handle) != FALSE;
  written = CloseHandle(handle) != FALSE && written;
  if (!written)
    DeleteFileW(file.c_str());
  return written;
}

bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace os
