#include "os/tray_icon_image.h"

#include "os/sim/state.h"

namespace os {

std::optional<hicon> draw_text_icon(const std::u16string& text) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  hicon icon{s.new_id()};
  s.icons[icon.value()] = text;
  return icon;
}

bool destroy_icon(hicon icon) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.icons.erase(icon.value()) != 0;
}

// The simulated desktop records texts instead of drawing them; there is no library to start.
std::uintptr_t start_drawing() {
  return 1;
}

void stop_drawing(std::uintptr_t) {}

}  // namespace os
