#pragma once

#include <cstdint>
#include <optional>

// System parameters: the language-toggle notice and the StickyKeys setting (SystemParametersInfoW).
namespace os {

// SPI_SETLANGTOGGLE with SPIF_SENDCHANGE: the system rereads the layout-switch hotkey and tells the
// applications.
bool notify_language_toggle_changed();

constexpr std::uint32_t skf_stickykeyson = 0x1;
constexpr std::uint32_t skf_hotkeyactive = 0x4;
constexpr std::uint32_t skf_confirmhotkey = 0x8;

// SPI_GETSTICKYKEYS: the STICKYKEYS flags; empty on failure.
std::optional<std::uint32_t> get_sticky_keys_flags();
// SPI_SETSTICKYKEYS for this logon only (fWinIni 0).
bool set_sticky_keys_flags(std::uint32_t flags);

}  // namespace os
