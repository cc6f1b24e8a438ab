#pragma once

#include <cstdint>
#include <string_view>

namespace base {

// A 64-bit FNV-1a fingerprint of bytes: tells whether a file the program read or wrote was changed since by
// another program, without keeping its bytes.
constexpr std::uint64_t fingerprint(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace base
