#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "os/handles.h"

// The HTML engine that shows the program's pages.
namespace os::html {

// A script value as the program exchanges it with a page.
using value = std::variant<std::monostate, bool, std::int32_t, std::u16string>;

struct window_callbacks {
  // A page's call of view.<name>(...): a result when handled, empty when the window does not know the call.
  std::function<std::optional<value>(const std::string& name, const std::vector<value>& arguments)>
      script_call;
  // The bytes of a resource address the page asks for; empty when there is none.
  std::function<std::optional<std::vector<std::uint8_t>>(const std::u16string& address)> load_resource;
  // The page asks to open an address with the system's "open" action; the program decides whether it is opened.
  std::function<void(const std::u16string& address)> open_address;
  // The engine window was destroyed.
  std::function<void()> destroyed;
};

// Opens a popup engine window on the page at the address; null on failure. The engine loads only the
// resources load_resource gives and refuses every other address.
hwnd open_window(const std::u16string& address, window_callbacks callbacks);
// Calls a function of the page's script; empty when it failed.
std::optional<value> call_function(hwnd window, const std::string& name, const std::vector<value>& arguments);

}  // namespace os::html
