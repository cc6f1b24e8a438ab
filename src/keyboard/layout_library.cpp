/*
 * Loads a layout module through Boost.DLL and finds the readable ranges of its image, or wraps an
 * image already in memory. The descriptor export is called later to locate the tables, with its
 * result read as 32 or 64 bits.
 */
#include "keyboard/layout_library.h"

#include <exception>
#include <utility>

#include "keyboard/layout_module.h"

namespace libkeyboard {

namespace {
constexpr const char* descriptor_export = "KbdLayerDescriptor";
}

struct layout_library::module {
  boost::dll::shared_library library;
};

layout_library::layout_library() = default;
layout_library::~layout_library() = default;
layout_library::layout_library(layout_library&& other) noexcept = default;
layout_library& layout_library::operator=(layout_library&& other) noexcept = default;

layout_library layout_library::load(const std::u16string& file) {
  layout_library result;
  // A file name the platform cannot make into a path (such as one with a lone surrogate) names no module.
  std::optional<boost::dll::fs::path> path;
  // path_for may throw for a name it cannot convert; the exception leaves path empty, so an empty
  // library is returned.
  try {
    path = layout_module::path_for(file);
  } catch (const std::exception&) {
  }
  if (!path) {
    return result;
  }
  auto m = std::make_unique<module>();
  boost::dll::fs::error_code error;
  m->library.load(*path, layout_module::load_mode(), error);
  // On failure no module is stored, so loaded() reports false.
  if (error || !m->library.is_loaded()) {
    return result;
  }
  // A module without the export stays loaded with an empty image, and descriptor() returns 0 for
  // it.
  if (m->library.has(descriptor_export)) {
    // The export's address only identifies which loaded module's ranges to collect.
    auto& descriptor = m->library.get<std::uint64_t()>(descriptor_export);
    result.image_ =
        image_view(layout_module::readable_ranges(m->library, reinterpret_cast<std::uintptr_t>(&descriptor)));
  }
  // The image's ranges point into this module's memory, so the module is moved into the result
  // that carries them.
  result.module_ = std::move(m);
  return result;
}

layout_library layout_library::in_memory(image_view image, std::uint64_t tables) {
  layout_library result;
  result.image_ = std::move(image);
  result.in_memory_tables_ = tables;
  // Marks the library loaded without a module, and descriptor() returns the given tables address.
  result.in_memory_ = true;
  return result;
}

bool layout_library::loaded() const {
  return in_memory_ || module_ != nullptr;
}

std::uint64_t layout_library::descriptor(std::uint32_t result_size) const {
  if (in_memory_) {
    return in_memory_tables_;
  }
  if (!module_ || !module_->library.has(descriptor_export)) {
    return 0;
  }
  // The same export is called through a function type whose return width matches the requested
  // size.
  if (result_size == 8) {
    return module_->library.get<std::uint64_t()>(descriptor_export)();
  }
  return module_->library.get<std::uint32_t()>(descriptor_export)();
}

}  // namespace libkeyboard
