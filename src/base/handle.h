#pragma once

#include <cstdint>
#include <functional>

namespace base {

// A strongly typed opaque handle: a pointer-sized value that is only compared, hashed and passed on.
// Tag keeps handles of different kinds apart at compile time; 0 is the null handle.
template <class Tag>
class handle {
 public:
  constexpr handle() = default;
  constexpr explicit handle(std::uintptr_t value) : value_(value) {}

  constexpr std::uintptr_t value() const { return value_; }
  constexpr explicit operator bool() const { return value_ != 0; }

  friend constexpr bool operator==(handle a, handle b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(handle a, handle b) { return a.value_ != b.value_; }
  friend constexpr bool operator<(handle a, handle b) { return a.value_ < b.value_; }

 private:
  std::uintptr_t value_ = 0;
};

}  // namespace base

template <class Tag>
struct std::hash<base::handle<Tag>> {
  std::size_t operator()(base::handle<Tag> h) const noexcept {
    return std::hash<std::uintptr_t>{}(h.value());
  }
};
