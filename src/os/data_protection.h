#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Data protection for the current user (CryptProtectData / CryptUnprotectData with no description, no
// entropy, no prompt and flags 0).
namespace os {

std::optional<std::vector<std::uint8_t>> protect_data(const std::vector<std::uint8_t>& plain);
std::optional<std::vector<std::uint8_t>> unprotect_data(const std::vector<std::uint8_t>& protected_data);

}  // namespace os
