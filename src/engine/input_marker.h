#pragma once

#include <cstdint>

// Written into the extra-information field of every input the program synthesizes, so that its own keyboard
// hook lets that input through untouched.
constexpr std::uint32_t injected_input_marker = 0x4B53544E;
