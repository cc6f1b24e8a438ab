#include <mutex>
#include <unordered_map>

#include "keyboard/input_source.h"
#include "keyboard/input_source_win.h"
#include "os/processes.h"

namespace libkeyboard {

namespace {

struct source_cache {
  std::mutex mutex;
  std::unordered_map<os::hkl, input_source_ptr> sources;
};

source_cache& cache() {
  static source_cache instance;
  return instance;
}

// The layout modules a process loads have 64-bit table pointers in a 64-bit process and, under WOW64, in a
// 32-bit one too; only a 32-bit process on 32-bit Windows reads 32-bit pointers.
bool tables_are_64_bit() {
  return sizeof(void*) == 8 || os::get_os_info().is_wow64 == 1;
}

}  // namespace

input_source_ptr get_input_source(os::hkl layout) {
  source_cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  input_source_ptr& entry = c.sources[layout];
  if (!entry) {
    if (tables_are_64_bit()) {
      entry = std::make_shared<input_source_win64>(layout);
    } else {
      entry = std::make_shared<input_source_win32>(layout);
    }
  }
  return entry;
}

void ensure_input_source_cache() {
  cache();
}

void forget_input_sources() {
  source_cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.sources.clear();
}

}  // namespace libkeyboard
