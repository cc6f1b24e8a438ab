#include "engine/hook_watchdog.h"

#include "engine/actions.h"

namespace {

constexpr std::int64_t ns_per_second = 1000000000;

bool silent(std::int64_t now, std::int64_t last) {
  return (now - last) / ns_per_second > 3;
}

}  // namespace

void hook_watchdog::observe(const event_core::Event& event) {
  if (event_core::exact<event_core::key_event>(&event))
    last_key_time = event.timestamp;
  else if (event_core::exact<event_core::mouse_event>(&event))
    last_mouse_time = event.timestamp;
}

void hook_watchdog::check(const event_core::hooks::active_app_changed& event, const action_sink& sink) {
  event_core::hooks::restore_hook_action restore;
  if (silent(event.timestamp, last_key_time))
    restore.flags |= event_core::hooks::restore_hook_action::keyboard;
  if (silent(event.timestamp, last_mouse_time))
    restore.flags |= event_core::hooks::restore_hook_action::mouse;
  sink(&restore);
}
