/*
 * Finds the letter-typing keys next to a given scan code on a fixed grid of the three letter rows.
 * Because each row sits a little right of the one above, the neighbours above are the same column
 * and the next one, and those below are the previous column and the same one.
 */
#include "keyboard/key_grid.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/chars.h"

namespace {

using libkeyboard::keystroke;
using libkeyboard::keystrokes;

// The scan codes of the three letter rows, left to right; each row begins a little right of the one above.
constexpr std::array<std::array<std::uint32_t, 12>, 3> grid{{
    {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B},
    {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0},
    {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0, 0},
}};

bool types_a_letter(const libkeyboard::input_source& source, const keystroke& key) {
  const auto c = source.char_for_scan(key);
  return c && base::is_letter(*c);
}

}  // namespace

keystrokes neighbour_keys(const libkeyboard::input_source& source, const keystroke& key) {
  keystrokes found;
  for (std::size_t row = 0; row < grid.size(); ++row) {
    for (std::size_t column = 0; column < grid[row].size(); ++column) {
      // Zero pads the short rows, so a key code of 0 would otherwise match the padding.
      if (grid[row][column] != key.code || key.code == 0)
        continue;
      // For row 0, row - 1 wraps to a huge size_t value and is rejected by the r >= grid.size()
      // test.
      const auto at = [&](std::size_t r, std::ptrdiff_t c) {
        if (r >= grid.size() || c < 0 || static_cast<std::size_t>(c) >= grid[r].size())
          return;
        const keystroke near{grid[r][static_cast<std::size_t>(c)], key.modifiers, key.locks};
        // Padding cells and keys that type no letter on this layout are skipped; the neighbour
        // keeps the key's modifiers and locks.
        if (near.code != 0 && types_a_letter(source, near))
          found.push_back(near);
      };
      const auto c = static_cast<std::ptrdiff_t>(column);
      at(row, c - 1);
      at(row, c + 1);
      at(row - 1, c);
      at(row - 1, c + 1);
      at(row + 1, c - 1);
      // Example: 0x1F (row 1, column 1) yields 0x1E, 0x20, 0x11, 0x12, 0x2C and 0x2D.
      at(row + 1, c);
    }
  }
  return found;
}
