// The smoke program's operator new and delete. Each block carries a header saying whether it was freed, and
// no block is given back to the heap: a second delete of a block stops the running check, and a block written
// or read after its delete holds what it held then and belongs to no other object. The checks allocate a few
// megabytes in all, so keeping them costs little.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "running_check.h"

namespace {

constexpr std::uint32_t live = 0x4c495645;
constexpr std::uint32_t freed = 0x46524545;

// 16 bytes, the largest alignment malloc gives, so that the memory after it keeps malloc's alignment.
struct alignas(16) header {
  std::atomic<std::uint32_t> state;
};

}  // namespace

void* operator new(std::size_t size) {
  void* block = size <= SIZE_MAX - sizeof(header) ? std::malloc(sizeof(header) + size) : nullptr;
  if (!block) {
    throw std::bad_alloc();
  }
  new (block) header{live};
  return static_cast<header*>(block) + 1;
}

void operator delete(void* memory) noexcept {
  if (!memory) {
    return;
  }
  const std::uint32_t before = (static_cast<header*>(memory) - 1)->state.exchange(freed);
  if (before == freed) {
    smoke::stop_running_check("a block of memory was deleted a second time");
  }
  if (before != live) {
    smoke::stop_running_check("memory that operator new did not give was deleted");
  }
}

void operator delete(void* memory, std::size_t) noexcept {
  operator delete(memory);
}
