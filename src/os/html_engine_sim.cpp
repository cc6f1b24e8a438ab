#include "os/html_engine.h"

#include <utility>

#include "os/sim/state.h"

namespace os::html {

// The page itself is the program's: its bytes come from load_resource, as every resource does; an address
// the program gives nothing for leaves the window blank.
hwnd open_window(const std::u16string& address, window_callbacks callbacks) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (s.html_windows_refused) {
    return hwnd{};
  }
  lk.unlock();
  const bool loaded = callbacks.load_resource && callbacks.load_resource(address).has_value();
  lk.lock();
  hwnd id{s.new_id()};
  sim::sim_window& w = s.windows[id.value()];
  w.thread = s.current_thread(lk);
  w.class_name = u"H-SMILE-FRAME";
  s.html_windows[id.value()] = sim::html_window_state{std::move(callbacks), {}, {}};
  s.html_records.push_back(sim::html_window_record{id, address, loaded});
  return id;
}

std::optional<value> call_function(hwnd window,
                                   const std::string& name,
                                   const std::vector<value>& arguments) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.html_windows.find(window.value());
  if (it == s.html_windows.end()) {
    return std::nullopt;
  }
  it->second.calls.push_back(sim::html_function_call{name, arguments});
  auto result = s.html_results.find(name);
  return result == s.html_results.end() ? std::optional<value>(std::monostate{}) : result->second;
}

}  // namespace os::html
