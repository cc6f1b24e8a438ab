// libFuzzer target: the dictionary walk over any units and any text. The input is split into an exact
// dictionary image, a lower-case one and a UTF-16 text; every value has a trait for the asked pair, so
// every leaf the walk reaches is reported.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kvt/layout/dawg_matcher.h"
#include "kvt/layout/dictionary_reader.h"

namespace {

// Takes a part of the input: a 16-bit length, then that many bytes (or what is left).
std::string take(const std::uint8_t*& data, std::size_t& size) {
  if (size < 2)
    return {};
  std::size_t n = data[0] | static_cast<std::size_t>(data[1]) << 8;
  data += 2;
  size -= 2;
  n = n < size ? n : size;
  std::string part(reinterpret_cast<const char*>(data), n);
  data += n;
  size -= n;
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto images = std::make_shared<std::pair<std::string, std::string>>();
  images->first = take(data, size);
  images->second = take(data, size);
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);

  // Pair number 2 is none of the table's two pairs: its traits are skipped.
  static const layout_detection::trait_index index = [] {
    layout_detection::trait_index traits(64, 64);
    for (std::int32_t v = 0; v < 64; ++v) {
      const layout_detection::stored_trait t{v - 32, static_cast<std::uint32_t>(v % 3), v % 5 == 0 ? 1u : 0u};
      traits.add(v, &t, &t + 1);
    }
    return traits;
  }();
  static const std::map<std::int32_t, language_pair> languages{{0, {"ru", "en"}}, {1, {"en", "ru"}}};
  const layout_detection::dawg_matcher matcher(images, layout_detection::read_dictionary(images->first),
                                               layout_detection::read_dictionary(images->second), index,
                                               languages);
  for (int flags : {1, 2})
    matcher.match(text, {"ru", "en"}, flags);
  return 0;
}
