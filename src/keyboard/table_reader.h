#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "keyboard/image_view.h"
#include "keyboard/keystroke.h"
#include "keyboard/table_form.h"

namespace libkeyboard {

// Answers the conversions of one layout from its tables, read through the module's image view in one pointer
// form. Every list is read up to its terminator or to the end of the readable image, whichever comes first.
// The lists and the lookups a key needs are read once, when the reader is made; the image must outlive it.
class table_reader {
 public:
  table_reader(const image_view& image, table_form form, std::uint64_t tables);

  std::uint8_t modifier_column(std::uint32_t modifiers, std::uint32_t locks) const;
  std::uint32_t modifiers_for_column(std::uint8_t column) const;

  std::unordered_set<char16_t> dead_accents() const;

  optional_keystroke vk_for_char(char16_t c) const;
  std::optional<char16_t> char_for_vk(const keystroke& k) const;
  bool is_dead_key(const keystroke& k) const;
  std::u16string text_for_vks(const keystrokes& keys) const;
  keystrokes vks_for_text(const std::u16string& text) const;
  std::optional<char16_t> compose(const std::u16string& units) const;
  std::u16string decompose(char16_t c) const;
  optional_keystroke scan_for_vk(const keystroke& k) const;
  optional_keystroke vk_for_scan(const keystroke& k) const;

  // The raw entry of a scan code with the E0 prefix (extended) or without; none when the tables list none.
  std::optional<std::uint16_t> vsc_entry(std::uint32_t scan, bool extended) const;

 private:
  static constexpr std::size_t byte_values = 256;

  struct char_table {
    std::uint64_t rows;
    std::uint8_t modifications;
    std::uint8_t row_size;
    // The first row of each virtual key, 0 for a key the table has no row for.
    std::array<std::uint64_t, byte_values> row_of_vk;
  };
  struct cell_hit {
    std::uint16_t cell;          // the row's own cell
    std::uint16_t continuation;  // the same column of the row after it
  };
  using byte_entries = std::array<std::optional<std::uint16_t>, byte_values>;

  // A pointer field's value; null (0) when the address it holds is not inside the image.
  std::uint64_t pointer_at(std::uint64_t address) const;
  void read_modifiers();
  void read_char_tables();
  void read_dead_keys();
  void read_scan_codes();
  std::optional<std::uint16_t> search_vsc_list(std::uint64_t list, std::uint32_t scan) const;
  std::optional<std::uint8_t> scan_in_vsc_list(std::uint64_t list, std::uint32_t vk) const;
  std::optional<std::uint8_t> read_scan_for_vk(std::uint32_t vk) const;
  std::optional<cell_hit> cell_for_vk(const keystroke& k) const;

  const image_view& image_;
  table_form form_;
  std::uint64_t tables_;

  // The modifier-to-column table: present when the tables have pCharModifiers and pVkToBit; the column of
  // each combination up to wMaxModBits, SHFT_INVALID where the image ends.
  bool has_modifiers_ = false;
  std::vector<std::uint8_t> columns_;
  std::array<std::uint32_t, byte_values> modifiers_of_column_{};
  std::vector<char_table> char_tables_;
  // The dead-key table up to its terminator: the first composed character of each accent and base pair, and
  // the first pair of each composed character.
  std::unordered_map<std::uint32_t, std::uint16_t> composed_;
  std::unordered_map<std::uint16_t, std::uint32_t> decomposed_;
  std::unordered_set<char16_t> dead_accents_;
  // What each scan code reads as: without a prefix (the scan-code table, or the prefix lists above its size)
  // and with the E0 prefix; and the scan code of each virtual key.
  byte_entries scan_entries_;
  byte_entries e0_entries_;
  byte_entries plain_entries_;
  std::array<std::optional<std::uint8_t>, byte_values> scans_of_vk_;
};

}  // namespace libkeyboard
