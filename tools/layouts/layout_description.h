#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A keyboard layout as data/layouts/*.txt describe it: the modifier columns, the scan-code tables and the
// character tables with their dead keys. The generator turns it into a module; tests turn it into images.
//
// The text is read line by line; words are separated by blanks, and a line whose first word starts with #
// is a comment.
//   include FILE            reads FILE (relative to the description's folder) in place
//   id HEX8                 the layout identifier
//   vk_to_bit VK BITS       a modifier key and its bits (1 Shift, 2 Ctrl, 4 Alt)
//   modifiers C0 C1 ...     the column of each modifier combination from 0 up (15: no column)
//   scan HEX VK [FLAG...]   a scan-code table entry; flags ext, multivk, special, numpad
//   scan_count N            the scan table's length (else one past the highest scan code)
//   e0 HEX VK [FLAG...]     an entry of the list for scan codes with the E0 prefix; e1 likewise
//   table N                 starts a character table of N columns
//   VK ATTR CELL...         a row of the current table: ATTR is -, caps, sgcaps or caps,sgcaps; a cell is
//                           one character (UTF-8), U+XXXX, none, lgtr, or dead:CHAR for a dead key
//   deadkey ACCENT BASE COMPOSED
// VK is a key name (A, 1, OEM_4, SPACE, NUMPAD7, ...) or 0xHH; 0xFF marks a row that continues the one
// before it.
namespace layouts {

struct cell {
  enum class kind { character, none, dead, ligature };
  kind type = kind::none;
  char16_t value = 0;  // the character, or the accent a dead key stands for
};

struct row {
  std::uint8_t vk = 0;
  std::uint8_t attributes = 0;
  std::vector<cell> cells;
};

struct char_table {
  std::uint8_t columns = 0;
  std::vector<row> rows;
};

struct dead_key {
  char16_t accent = 0;
  char16_t base = 0;
  char16_t composed = 0;
};

struct vsc_vk {
  std::uint8_t scan = 0;
  std::uint16_t vk = 0;
};

struct description {
  std::string id;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> vk_to_bits;
  std::vector<std::uint8_t> mod_numbers;  // column of each modifier combination 0 .. wMaxModBits
  std::map<std::uint8_t, std::uint16_t> scans;
  std::optional<unsigned> scan_count;
  std::vector<vsc_vk> e0;
  std::vector<vsc_vk> e1;
  std::vector<char_table> tables;
  std::vector<dead_key> dead_keys;

  // bMaxVSCtoVK: the given count, else one past the highest scan code listed.
  unsigned max_vsc() const;
  // The scan table's entry for a scan code; 0xFF (no key) when it lists none.
  std::uint16_t scan_entry(unsigned scan) const;
};

// One row as it is stored: its cells as table values, and after a row with dead keys the continuation row
// that holds the accents.
struct stored_row {
  std::uint8_t vk = 0;
  std::uint8_t attributes = 0;
  std::vector<std::uint16_t> cells;
};
std::vector<stored_row> stored_rows(const char_table& table);

class parse_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a description; include lines are read relative to folder. Throws parse_error.
description parse_description(const std::string& text, const std::filesystem::path& folder);
description read_description(const std::filesystem::path& file);

std::optional<std::uint8_t> vk_by_name(const std::string& name);

}  // namespace layouts
