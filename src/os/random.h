#pragma once

#include <cstddef>
#include <cstdint>

// Random bytes from the system's generator.
namespace os {

bool random_bytes(std::uint8_t* out, std::size_t count);

}  // namespace os
