// libFuzzer target over the layout-table readers. An input is one pointer-form byte, the offset of the root
// record as four little-endian bytes, then the module image itself, placed at a fixed base address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/input_source_win.h"

namespace {

template <class Source>
void exercise(std::uint64_t base, const std::vector<std::uint8_t>& bytes, std::uint32_t root) {
  using namespace libkeyboard;
  const Source source(
      os::hkl{0x04090409}, "",
      layout_library::in_memory(image_view({{base, bytes.data(), bytes.size()}}), base + root));
  if (!source.is_valid()) {
    return;
  }
  keystrokes scans;
  for (std::uint32_t scan = 0; scan < 0x80; scan += 3) {
    scans.push_back({scan, scan & 7, scan & 3});
    source.char_for_scan({scan, scan & 7, scan & 3});
    source.vsc_entry(scan, scan & 1);
  }
  const std::u16string text = source.text_for_scans(scans);
  source.scans_for_text(text);
  source.scans_for_text(u"az09!ßê^");
  for (std::uint32_t vk = 0; vk < 0x100; vk += 5) {
    source.is_dead_key({vk, vk & 7, 0});
    source.scan_for_vk({vk, 0, 0});
  }
  for (char16_t c : {u'a', u'^', u'\xEA', u'\xF000', u'\xF001', u'\xF002', u'\0'}) {
    source.vk_for_char(c);
    source.decompose(c);
    source.is_dead_char(c);
  }
  source.compose(u"^e");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) {
    return 0;
  }
  const bool wide = data[0] & 1;
  const std::uint32_t root = data[1] | (data[2] << 8) | (data[3] << 16) | (std::uint32_t{data[4]} << 24);
  const std::vector<std::uint8_t> image(data + 5, data + size);
  if (wide) {
    exercise<libkeyboard::input_source_win64>(0x7F1234560000u, image, root);
  } else {
    exercise<libkeyboard::input_source_win32>(0x10000000u, image, root);
  }
  return 0;
}
