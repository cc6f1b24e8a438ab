#include "os/system_parameters.h"

#include "os/win_conversions_win.h"

namespace os {

bool notify_language_toggle_changed() {
  return SystemParametersInfoW(SPI_SETLANGTOGGLE, 0, nullptr, SPIF_SENDCHANGE) != FALSE;
}

std::optional<std::uint32_t> get_sticky_keys_flags() {
  STICKYKEYS keys{sizeof(STICKYKEYS), 0};
  if (!SystemParametersInfoW(SPI_GETSTICKYKEYS, sizeof(keys), &keys, 0)) {
    return std::nullopt;
  }
  return keys.dwFlags;
}

bool set_sticky_keys_flags(std::uint32_t flags) {
  STICKYKEYS keys{sizeof(STICKYKEYS), flags};
  return SystemParametersInfoW(SPI_SETSTICKYKEYS, sizeof(keys), &keys, 0) != FALSE;
}

}  // namespace os
