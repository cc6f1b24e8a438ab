#include "kvt/layout/dictionary_reader.h"

namespace layout_detection {

dictionary_units read_dictionary(std::string_view image) {
  if (image.size() < 4)
    return {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  const std::uint32_t count =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  if (count > max_dictionary_units || (image.size() - 4) / 4 < count)
    return {};
  return {bytes + 4, count};
}

}  // namespace layout_detection
