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

// The C++ source of a layout module exporting KbdLayerDescriptor.
std::string module_source(const description& layout);

}  // namespace layouts
