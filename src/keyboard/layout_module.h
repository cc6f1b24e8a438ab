#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/dll/shared_library.hpp>

#include "keyboard/image_view.h"

// What loading a layout module needs of the platform: the load mode, the path, and the module's image.
namespace libkeyboard::layout_module {

// The path to load for a "Layout File" value; empty when the platform cannot load such a name.
std::optional<boost::dll::fs::path> path_for(const std::u16string& file);
boost::dll::load_mode::type load_mode();
// The readable ranges of the loaded module that holds `inside` (an address of one of its exports).
std::vector<image_view::range> readable_ranges(const boost::dll::shared_library& library,
                                               std::uintptr_t inside);

}  // namespace libkeyboard::layout_module
