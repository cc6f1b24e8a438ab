/*
 * Fills the buffer from the simulated state's generator, one low byte per draw, always returning
 * true.
 */
#include "os/random.h"

#include "os/sim/state.h"

namespace os {

bool random_bytes(std::uint8_t* out, std::size_t count) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>(s.random() & 0xFF);
  }
  return true;
}

}  // namespace os
