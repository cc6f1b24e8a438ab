#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "keyboard/image_view.h"

namespace libkeyboard {

// A loaded keyboard layout module and the readable ranges of its image, or an image already in memory.
// Empty when nothing was loaded.
class layout_library {
 public:
  layout_library();
  ~layout_library();
  layout_library(layout_library&& other) noexcept;
  layout_library& operator=(layout_library&& other) noexcept;

  // Loads the module a "Layout File" value names, searching only the system folder for a bare name. Empty
  // when it cannot be loaded.
  static layout_library load(const std::u16string& file);
  // Tables already in memory (tests, fuzzing): `tables` is what the descriptor returns.
  static layout_library in_memory(image_view image, std::uint64_t tables);

  bool loaded() const;
  // Calls the export KbdLayerDescriptor, taking its result as 32 or 64 bits wide; 0 when there is none.
  std::uint64_t descriptor(std::uint32_t result_size) const;
  const image_view& image() const { return image_; }

 private:
  struct module;

  std::unique_ptr<module> module_;
  image_view image_;
  std::uint64_t in_memory_tables_ = 0;
  bool in_memory_ = false;
};

}  // namespace libkeyboard
