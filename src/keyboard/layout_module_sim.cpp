#include <link.h>

#include "keyboard/layout_module.h"

// Linux: layout modules are shared objects named by absolute path; the simulated desktop has no system
// folder to search for a bare name. The image is the object's loaded segments that are readable.
namespace libkeyboard::layout_module {

std::optional<boost::dll::fs::path> path_for(const std::u16string& file) {
  boost::dll::fs::path path(file);
  if (!path.is_absolute()) {
    return std::nullopt;
  }
  return path;
}

boost::dll::load_mode::type load_mode() {
  return boost::dll::load_mode::rtld_now | boost::dll::load_mode::rtld_local;
}

namespace {

struct search {
  std::uintptr_t inside = 0;
  std::vector<image_view::range> ranges;
};

int visit(dl_phdr_info* info, std::size_t, void* data) {
  auto* s = static_cast<search*>(data);
  std::vector<image_view::range> ranges;
  bool holds = false;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) {
      continue;
    }
    const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (s->inside >= start && s->inside - start < segment.p_memsz) {
      holds = true;
    }
    if (segment.p_flags & PF_R) {
      ranges.push_back({start, reinterpret_cast<const std::uint8_t*>(start), segment.p_memsz});
    }
  }
  if (!holds) {
    return 0;
  }
  s->ranges = std::move(ranges);
  return 1;
}

}  // namespace

std::vector<image_view::range> readable_ranges(const boost::dll::shared_library&, std::uintptr_t inside) {
  search s;
  s.inside = inside;
  if (inside != 0) {
    dl_iterate_phdr(visit, &s);
  }
  return s.ranges;
}

}  // namespace libkeyboard::layout_module
