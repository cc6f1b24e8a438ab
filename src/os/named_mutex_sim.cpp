/*
 * Simulates named mutexes by counting open handles per name in the shared simulated state, under
 * its lock; closing the last handle of a name forgets the name, and ownership is never tracked.
 */
#include "os/named_mutex.h"

#include "os/sim/state.h"

namespace os {

mutex_creation create_named_mutex(const std::u16string& name, bool) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  mutex_creation result;
  result.handle = hmutex{s.new_id()};
  // An empty name makes an unnamed mutex: it gets a handle but no count, so already_existed stays
  // false.
  if (!name.empty()) {
    std::size_t& handles = s.mutexes[name];
    result.already_existed = handles != 0;
    ++handles;
  }
  s.mutex_handles[result.handle.value()] = name;
  return result;
}

bool release_mutex(hmutex mutex) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.mutex_handles.count(mutex.value()) != 0;
}

bool close_mutex(hmutex mutex) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.mutex_handles.find(mutex.value());
  if (it == s.mutex_handles.end()) {
    return false;
  }
  auto named = s.mutexes.find(it->second);
  if (named != s.mutexes.end() && --named->second == 0) {
    s.file_operations_at_close[named->first] = s.file_operations.size();
    s.mutexes.erase(named);
  }
  s.mutex_handles.erase(it);
  return true;
}

}  // namespace os
