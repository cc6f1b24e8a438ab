#include "kvt/layout/dictionary_reader.h"

#include <cstdint>

namespace layout_detection {

namespace {

bool read_count(std::istream& input, std::uint32_t& count) {
  unsigned char bytes[4];
  if (!input.read(reinterpret_cast<char*>(bytes), sizeof bytes))
    return false;
  count = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

// Bytes left in the stream after its current position, or -1 when the stream cannot tell.
std::streamoff bytes_left(std::istream& input) {
  const std::streampos here = input.tellg();
  if (here == std::streampos(-1) || !input.seekg(0, std::ios::end))
    return -1;
  const std::streampos end = input.tellg();
  input.seekg(here);
  if (end == std::streampos(-1) || !input)
    return -1;
  return end - here;
}

}  // namespace

bool read_dictionary(dawgdic::Dictionary& dictionary, std::istream& input) {
  const std::streampos start = input.tellg();
  std::uint32_t count = 0;
  if (start == std::streampos(-1) || !read_count(input, count) || count > max_dictionary_units)
    return false;
  const std::streamoff left = bytes_left(input);
  if (left < 0 || static_cast<std::uint64_t>(left) < std::uint64_t{4} * count)
    return false;
  if (count == 0) {
    dictionary.Clear();
    return true;
  }
  // The library's reader takes the image from its start once it is known to be whole; the units are
  // stored in the machine's order, which is little-endian on every platform this runs on.
  if (!input.seekg(start))
    return false;
  dawgdic::Dictionary loaded;
  if (!loaded.Read(&input))
    return false;
  dictionary.Swap(&loaded);
  return true;
}

}  // namespace layout_detection
