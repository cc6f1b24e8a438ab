#pragma once

#include <cstdint>
#include <optional>

#include "os/sim/layout_translator.h"

namespace os::sim {

// The built-in US English layout the simulated desktop types with when no translator is plugged in; it
// answers for every layout alike.
class us_translator : public layout_translator {
 public:
  std::uint16_t virtual_key(hkl layout, std::uint16_t scan, bool extended) override;
  std::u16string characters(thread_id thread,
                            hkl layout,
                            std::uint16_t vk,
                            std::uint16_t scan,
                            key_modifiers modifiers) override;
  std::uint16_t map_virtual_key(hkl layout, std::uint32_t code, std::uint32_t map_type) override;
};

// The key of the US layout that types a character: its scan code and whether Shift is needed.
struct us_key {
  std::uint16_t scan = 0;
  bool shift = false;
};
std::optional<us_key> us_key_for(char16_t c);

// Whether a virtual key sits on the extended (E0) part of the keyboard.
bool is_extended_vk(std::uint16_t vk);

}  // namespace os::sim
