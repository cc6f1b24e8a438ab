#include "os/system_parameters.h"

#include "os/sim/state.h"

namespace os {

bool notify_language_toggle_changed() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  ++s.language_toggle_notices;
  return true;
}

std::optional<std::uint32_t> get_sticky_keys_flags() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.sticky_get_fails ? std::nullopt : std::optional<std::uint32_t>(s.sticky_flags);
}

bool set_sticky_keys_flags(std::uint32_t flags) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (s.sticky_set_fails) {
    return false;
  }
  s.sticky_flags = flags;
  return true;
}

}  // namespace os
