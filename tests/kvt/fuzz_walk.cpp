// libFuzzer target: the dictionary walk over any units and any text. The input is split into an exact
// dictionary image, a lower-case one and a UTF-16 text; every value has a trait for the asked pair, so
// every leaf the walk reaches is reported.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "kvt/layout/dawg_matcher.h"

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
  std::istringstream exact(take(data, size));
  std::istringstream lower(take(data, size));
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);

  static const std::map<std::int32_t, TraitCollection> index = [] {
    std::map<std::int32_t, TraitCollection> m;
    for (std::int32_t v = 0; v < 64; ++v) {
      Trait* t = m[v].add_traits();
      t->set_language_pair(v % 3);
      t->set_score(v - 32);
      t->set_decisive(v % 5 == 0);
    }
    return m;
  }();
  static const std::map<std::int32_t, language_pair> languages{{0, {"ru", "en"}}, {1, {"en", "ru"}}};
  const layout_detection::dawg_matcher matcher(exact, lower, index, languages);
  for (int flags : {1, 2})
    matcher.match(text, {"ru", "en"}, flags);
  return 0;
}
