#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_description.h"

namespace layouts {

// A layout's tables laid out as a module image would hold them, at a chosen base address, with pointers of
// pointer_size bytes (4 or 8). tables is the address of the root record, as KbdLayerDescriptor returns it.
struct layout_image {
  std::uint64_t base = 0;
  std::uint64_t tables = 0;
  std::vector<std::uint8_t> bytes;
};

layout_image build_image(const description& layout, unsigned pointer_size, std::uint64_t base);

// The pointers of a layout module's tables: the platform's own, or the WOW64 form of a 32-bit module (every
// pointer in a 64-bit field, and a 64-bit KbdLayerDescriptor result), as a 32-bit process under WOW64 reads.
enum class module_form { own, wow64 };

// The C++ source of a layout module exporting KbdLayerDescriptor.
std::string module_source(const description& layout, module_form form);

}  // namespace layouts
