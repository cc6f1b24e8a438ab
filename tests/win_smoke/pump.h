#pragma once

#include <cstdint>
#include <functional>

namespace smoke {

// Dispatches the calling thread's messages until `done` holds or the time is up; gives `done`'s last answer.
bool pump_until(const std::function<bool()>& done, std::uint32_t timeout_ms);

}  // namespace smoke
