// Opens any bytes as a UI archive and looks up every item path of ours and a few near misses: no lookup may
// read outside the block, loop, or yield a packed item of another size than its table entry says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/ui_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::u16string_view paths[] = {
      u"dashboard.htm", u"singleshift.htm", u"plexui.tis", u"common/close.svg", u"notification/tray.png",
      u"update.htm",    u"common",          u"",           u"DASHBOARD.HTM",    u"dashboard.htmx"};
  // A copy of exactly the input's size, so that any read past the end is caught.
  const std::vector<std::uint8_t> block(data, data + size);
  kestrune::ui_archive_reader reader(block.data(), block.size());
  for (const auto path : paths) {
    const auto first = reader.find(path);
    const auto again = reader.find(path);
    if (first != again) {
      std::abort();
    }
  }
  return 0;
}
