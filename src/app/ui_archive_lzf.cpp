/*
 * Packs and unpacks headerless LZF blocks for the UI archive. lzf_pack finds three-byte repeats
 * through a hash table of last positions and writes literal runs and back references. lzf_unpack
 * reverses this, checking every count and distance against the block and the announced size.
 */
#include <array>

#include "app/ui_archive_format.h"

namespace kestrune::ui_archive_format {
namespace {

// A literal run's control byte holds the count minus one, 0 to 31, which is how unpacking tells it
// from a reference.
constexpr std::size_t max_literal_run = 32;
// Distance minus one must fit in 13 bits: 5 bits in the control byte and 8 bits after it.
constexpr std::size_t max_distance = 8192;
constexpr std::size_t min_match = 3;
// Length is stored minus 2 in three bits, plus an extension byte when all three are set, so the
// longest match is 7 + 255 + 2 = 264.
constexpr std::size_t max_match = 7 + 255 + 2;
// The most bytes one input byte can unpack to: a three-byte reference of the longest match.
constexpr std::size_t max_unpack_ratio = max_match / 3;
constexpr std::size_t hash_bits = 14;

std::size_t hash3(const std::uint8_t* p) {
  const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  return ((v * 2654435761u) >> (32 - hash_bits)) & ((1u << hash_bits) - 1);
}

void flush_literals(std::vector<std::uint8_t>& out, const std::uint8_t* start, std::size_t count) {
  if (count == 0) {
    return;
  }
  out.push_back(static_cast<std::uint8_t>(count - 1));
  out.insert(out.end(), start, start + count);
}

}  // namespace

std::vector<std::uint8_t> lzf_pack(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  std::array<std::size_t, std::size_t{1} << hash_bits> last_seen;
  // size stands for no earlier position, since the ref < i test fails for it.
  last_seen.fill(size);
  std::size_t literal_start = 0;
  std::size_t i = 0;
  while (i < size) {
    if (i + min_match <= size) {
      const std::size_t h = hash3(data + i);
      const std::size_t ref = last_seen[h];
      last_seen[h] = i;
      if (ref < i && i - ref <= max_distance && data[ref] == data[i] && data[ref + 1] == data[i + 1] &&
          data[ref + 2] == data[i + 2]) {
        std::size_t length = min_match;
        while (i + length < size && length < max_match && data[ref + length] == data[i + length]) {
          ++length;
        }
        flush_literals(out, data + literal_start, i - literal_start);
        const std::size_t distance = i - ref - 1;
        // min_match of 3 makes coded at least 1, so a reference's control byte is never below 32.
        // Example: length 5 at distance 300 stores 299, giving control (3 << 5) | 1 = 0x61, then
        // 0x2b.
        const std::size_t coded = length - 2;
        const std::uint8_t high = static_cast<std::uint8_t>(distance >> 8);
        if (coded < 7) {
          out.push_back(static_cast<std::uint8_t>((coded << 5) | high));
        } else {
          out.push_back(static_cast<std::uint8_t>((7 << 5) | high));
          out.push_back(static_cast<std::uint8_t>(coded - 7));
        }
        out.push_back(static_cast<std::uint8_t>(distance & 0xff));
        // Positions inside the match are skipped without entering the hash table.
        i += length;
        literal_start = i;
        continue;
      }
    }
    ++i;
    if (i - literal_start == max_literal_run) {
      flush_literals(out, data + literal_start, max_literal_run);
      literal_start = i;
    }
  }
  flush_literals(out, data + literal_start, size - literal_start);
  return out;
}

std::optional<std::vector<std::uint8_t>> lzf_unpack(const std::uint8_t* block,
                                                    std::size_t size,
                                                    std::size_t original_size) {
  // An announced size the block could never unpack to is damage, refused before anything is reserved for it.
  if (original_size / max_unpack_ratio > size) {
    return std::nullopt;
  }
  // The check above bounds this reservation: a 10-byte block announcing 1000 bytes is refused,
  // since 1000 / 88 = 11 is over 10.
  std::vector<std::uint8_t> out;
  out.reserve(original_size);
  std::size_t in = 0;
  while (in < size) {
    const std::size_t control = block[in++];
    if (control < 32) {
      const std::size_t count = control + 1;
      // out never exceeds original_size, so the subtraction cannot wrap.
      if (count > size - in || count > original_size - out.size()) {
        return std::nullopt;
      }
      out.insert(out.end(), block + in, block + in + count);
      in += count;
      continue;
    }
    std::size_t length = control >> 5;
    if (length == 7) {
      if (in >= size) {
        return std::nullopt;
      }
      length += block[in++];
    }
    if (in >= size) {
      return std::nullopt;
    }
    const std::size_t distance = ((control & 31) << 8) + block[in++] + 1;
    length += 2;
    if (distance > out.size() || length > original_size - out.size()) {
      return std::nullopt;
    }
    const std::size_t from = out.size() - distance;
    // Copied byte by byte so an overlapping reference repeats its pattern: distance 1 with length
    // 5 writes the last byte five times.
    for (std::size_t k = 0; k < length; ++k) {
      out.push_back(out[from + k]);
    }
  }
  if (out.size() != original_size) {
    return std::nullopt;
  }
  return out;
}

}  // namespace kestrune::ui_archive_format
