#pragma once

#include <algorithm>
#include <vector>

#include "os/handles.h"

namespace event_core {

// The focus-window set of an event: distinct window handles in the order they were added, never the null
// handle.
class window_set {
 public:
  window_set() = default;

  // Adds a window at the end unless it is null or already present.
  void add(os::hwnd window) {
    if (window && !contains(window))
      windows_.push_back(window);
  }

  bool contains(os::hwnd window) const {
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
  }
  bool empty() const { return windows_.empty(); }
  std::size_t size() const { return windows_.size(); }
  auto begin() const { return windows_.begin(); }
  auto end() const { return windows_.end(); }

  // Set equality: the same members, whatever the order they were added in.
  friend bool operator==(const window_set& a, const window_set& b) {
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](os::hwnd w) { return b.contains(w); });
  }
  friend bool operator!=(const window_set& a, const window_set& b) { return !(a == b); }

 private:
  std::vector<os::hwnd> windows_;
};

}  // namespace event_core
