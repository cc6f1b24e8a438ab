/*
 * Keeps, under one mutex, a record for each watched object address, holding its readable class
 * name and whether it is alive, ending or destroyed. made registers an address as alive, and
 * ending marks that its last reference has gone. destroying and using_object report a fault
 * through stop_running_check when an object is destroyed while alive or twice, or is called after
 * it began ending.
 */
#include "object_watch_win.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "running_check.h"

namespace smoke {
namespace {

std::string readable(const char* mangled) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // Falls back to the raw name when demangling fails.
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

void object_watch::made(const void* object, const char* class_name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // An address reused after an object's destruction is overwritten as a new, alive object.
  objects_[object] = {readable(class_name), state::alive};
}

void object_watch::ending(const void* object) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = objects_.find(object);
  if (found != objects_.end()) {
    found->second.now = state::ending;
  }
}

void object_watch::destroying(const void* object) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = objects_.find(object);
  // Objects that were never registered are ignored.
  if (found == objects_.end()) {
    return;
  }
  if (found->second.now == state::alive) {
    fail(found->second, "was destroyed while references to it were held");
  }
  if (found->second.now == state::destroyed) {
    fail(found->second, "was destroyed a second time");
  }
  found->second.now = state::destroyed;
}

void object_watch::using_object(const void* object, const char* call) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = objects_.find(object);
  if (found != objects_.end() && found->second.now != state::alive) {
    fail(found->second, std::string("got a call of ") + call + " after its last reference went");
  }
}

void object_watch::fail(const record& object, const std::string& fault) {
  stop_running_check(("an object of " + object.class_name + " " + fault).c_str());
}

}  // namespace smoke
