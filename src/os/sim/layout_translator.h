#pragma once

#include <cstdint>
#include <string>

#include "os/handles.h"

namespace os::sim {

// The state of the keys that change what a key types, as the receiving thread sees it.
struct key_modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
};

// How keys become characters in a layout. The simulated desktop asks it for every key that reaches a text
// field, for the virtual key of every physical key, and for map_virtual_key.
class layout_translator {
 public:
  virtual ~layout_translator() = default;
  // The virtual key a scan code gives in a layout; 0 when none.
  virtual std::uint16_t virtual_key(hkl layout, std::uint16_t scan, bool extended) = 0;
  // What a key-down types into a window of the thread: empty for keys that type nothing (and for a dead key,
  // whose state the translator keeps per thread until the next key).
  virtual std::u16string characters(thread_id thread,
                                    hkl layout,
                                    std::uint16_t vk,
                                    std::uint16_t scan,
                                    key_modifiers modifiers) = 0;
  // MapVirtualKeyExW for a layout (mapvk_* of os/keys.h); 0 when there is no translation.
  virtual std::uint16_t map_virtual_key(hkl layout, std::uint32_t code, std::uint32_t map_type) = 0;
};

}  // namespace os::sim
