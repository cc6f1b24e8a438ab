#include <algorithm>

#include "keyboard/layout_module.h"

// Windows: a bare "Layout File" name is searched for in the system folder only
// (LOAD_LIBRARY_SEARCH_SYSTEM32), never in the program's folder or the current directory. The image is the
// module's headers and its readable sections, found from the headers at the module's base address.
namespace libkeyboard::layout_module {

namespace {

constexpr unsigned load_library_search_system32 = 0x00000800;
constexpr std::uint32_t scn_mem_read = 0x40000000;
constexpr std::size_t header_page = 0x1000;

}  // namespace

std::optional<boost::dll::fs::path> path_for(const std::u16string& file) {
  if (file.empty()) {
    return std::nullopt;
  }
  return boost::dll::fs::path(file);
}

boost::dll::load_mode::type load_mode() {
  return boost::dll::load_mode::search_system_folders |
         static_cast<boost::dll::load_mode::type>(load_library_search_system32);
}

std::vector<image_view::range> readable_ranges(const boost::dll::shared_library& library, std::uintptr_t) {
  const auto base = reinterpret_cast<std::uintptr_t>(library.native());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(base);
  if (base == 0) {
    return {};
  }
  // The first page of a loaded module always holds its headers.
  const image_view headers({{base, bytes, header_page}});
  if (headers.read_u16(base) != 0x5A4D) {
    return {};
  }
  const std::uint64_t nt = base + headers.read_u32(base + 0x3C);
  if (headers.read_u32(nt) != 0x00004550) {
    return {};
  }
  const std::uint16_t section_count = headers.read_u16(nt + 6);
  const std::uint16_t optional_size = headers.read_u16(nt + 20);
  const std::uint32_t image_size = headers.read_u32(nt + 24 + 56);
  const std::uint32_t headers_size = headers.read_u32(nt + 24 + 60);
  if (headers_size == 0 || headers_size > image_size) {
    return {};
  }
  std::vector<image_view::range> ranges{{base, bytes, std::min<std::size_t>(headers_size, header_page)}};
  for (std::uint16_t i = 0; i < section_count; ++i) {
    const std::uint64_t section = nt + 24 + optional_size + 40u * i;
    if (!headers.contains(section, 40)) {
      break;
    }
    const std::uint32_t virtual_size = headers.read_u32(section + 8);
    const std::uint32_t address = headers.read_u32(section + 12);
    const std::uint32_t raw_size = headers.read_u32(section + 16);
    const std::uint32_t size = virtual_size != 0 ? virtual_size : raw_size;
    if (!(headers.read_u32(section + 36) & scn_mem_read) || address >= image_size) {
      continue;
    }
    ranges.push_back({base + address, bytes + address, std::min<std::size_t>(size, image_size - address)});
  }
  return ranges;
}

}  // namespace libkeyboard::layout_module
