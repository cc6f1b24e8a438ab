#pragma once

#include <cstdint>

#include "engine/action_sink.h"
#include "engine/events.h"

// Notices a low-level hook that has fallen silent (the system removes a hook that overruns its time-out) and
// asks for it to be installed again when the user changes application.
struct hook_watchdog {
  // Records the time of key and mouse events.
  void observe(const event_core::Event& event);
  // For a foreground change: asks for the hooks silent for 4 s or more to be installed again.
  void check(const event_core::hooks::active_app_changed& event, const action_sink& sink);

  std::int64_t last_key_time = 0;
  std::int64_t last_mouse_time = 0;
};
