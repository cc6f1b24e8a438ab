/*
 * Protects and unprotects byte buffers for the current user through DPAPI, copying the
 * system-allocated output into a vector and freeing it.
 */
#include "os/data_protection.h"

#include <windows.h>

#include <wincrypt.h>

#include "os/win_conversions_win.h"

namespace os {
namespace {

// One CryptProtectData or CryptUnprotectData call with no description, entropy or prompt and flags 0.
template <class Call>
std::optional<std::vector<std::uint8_t>> transform(const std::vector<std::uint8_t>& input, Call call) {
  // An empty input still gets a non-null pointer, to a local zero byte, with size 0.
  BYTE empty = 0;
  DATA_BLOB in{static_cast<DWORD>(input.size()), input.empty() ? &empty : const_cast<BYTE*>(input.data())};
  DATA_BLOB out{0, nullptr};
  if (!call(&in, &out)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> result(out.pbData, out.pbData + out.cbData);
  // The output buffer is allocated by the system and must be released with LocalFree once copied.
  LocalFree(out.pbData);
  return result;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> protect_data(const std::vector<std::uint8_t>& plain) {
  return transform(plain, [](DATA_BLOB* in, DATA_BLOB* out) {
    return CryptProtectData(in, nullptr, nullptr, nullptr, nullptr, 0, out) != FALSE;
  });
}

std::optional<std::vector<std::uint8_t>> unprotect_data(const std::vector<std::uint8_t>& protected_data) {
  return transform(protected_data, [](DATA_BLOB* in, DATA_BLOB* out) {
    return CryptUnprotectData(in, nullptr, nullptr, nullptr, nullptr, 0, out) != FALSE;
  });
}

}  // namespace os
