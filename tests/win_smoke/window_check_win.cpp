#include <windows.h>

#include <memory>
#include <string>

#include "checks.h"
#include "os/own_window.h"
#include "pump.h"

// A window of ours frees its handler once, after its last message, however it goes: destroyed from outside,
// by its handler while it handles a message, or by the default handling of a message (WM_CLOSE).
namespace smoke {

std::string windows_free_their_handler_once() {
  enum class way { from_outside, by_its_handler, by_default_handling };
  for (const way w : {way::from_outside, way::by_its_handler, way::by_default_handling}) {
    const auto held = std::make_shared<int>(0);
    os::window_options options;
    options.class_name = u"KestruneSmokeWindowLifetime";
    options.style = WS_POPUP;
    const os::hwnd window = os::create_window(options,
                                              [held, w](os::hwnd self, std::uint32_t message, std::uintptr_t,
                                                        std::intptr_t) -> std::optional<std::intptr_t> {
                                                if (w == way::by_its_handler && message == WM_CLOSE) {
                                                  os::destroy_window(self);
                                                  return 0;
                                                }
                                                return std::nullopt;
                                              });
    if (!window) {
      return "the window could not be made";
    }
    const HWND native = reinterpret_cast<HWND>(window.value());
    if (w == way::from_outside) {
      os::destroy_window(window);
    } else {
      PostMessageW(native, WM_CLOSE, 0, 0);
    }
    if (!pump_until([native] { return !IsWindow(native); }, 1000)) {
      return "the window was not destroyed";
    }
    if (held.use_count() != 1) {
      return "the handler of a destroyed window was not freed";
    }
  }
  return {};
}

}  // namespace smoke
