#pragma once

#include <map>
#include <mutex>
#include <string>

#include "os/com_object_win.h"

namespace smoke {

// Watches the objects of ours while the checks run: a reference taken or given back after an object's last
// one went, a destruction not following its last reference, or a second destruction stops the running check
// with a message naming the object's class.
class object_watch final : public os::win::com_watch {
 public:
  void made(const void* object, const char* class_name) override;
  void ending(const void* object) override;
  void destroying(const void* object) override;
  void using_object(const void* object, const char* call) override;

 private:
  enum class state { alive, ending, destroyed };
  struct record {
    std::string class_name;
    state now;
  };

  [[noreturn]] void fail(const record& object, const std::string& fault);

  std::mutex mutex_;
  // Every object made; objects that went keep their memory, so no address is used twice.
  std::map<const void*, record> objects_;
};

}  // namespace smoke
