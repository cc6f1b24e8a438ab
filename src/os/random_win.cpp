/*
 * Fills the buffer from the system-preferred generator of BCryptGenRandom, which takes a ULONG
 * count.
 */
#include "os/random.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <limits>

namespace os {

bool random_bytes(std::uint8_t* out, std::size_t count) {
  while (count > 0) {
    // Larger counts go in chunks of at most ULONG's maximum.
    const auto chunk = static_cast<ULONG>(std::min<std::size_t>(count, std::numeric_limits<ULONG>::max()));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    out += chunk;
    count -= chunk;
  }
  return true;
}

}  // namespace os
