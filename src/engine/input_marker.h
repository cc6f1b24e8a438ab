#pragma once

#include <cstdint>

// Written into the extra-information field of every input the program synthesizes, so that its own keyboard
// hook lets that input through untouched.
constexpr std::uint32_t injected_input_marker = 0x4B53544E;

// The mark the program sends behind its own input, and a key of the user it held and sends again (see
// engine/held_keys.h); its keyboard hook swallows the mark and hands the key to the engine.
constexpr std::uint32_t held_keys_mark_marker = 0x4B53544D;
constexpr std::uint32_t held_key_marker = 0x4B53544B;
