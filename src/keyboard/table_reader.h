#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "keyboard/image_view.h"
#include "keyboard/keystroke.h"
#include "keyboard/table_form.h"

namespace libkeyboard {

// Answers the conversions of one layout from its tables, read through the module's image view in one pointer
// form. Every list is read up to its terminator or to the end of the readable image, whichever comes first.
class table_reader {
 public:
  table_reader(const image_view& image, table_form form, std::uint64_t tables);

  // A pointer field's value; null (0) when the address it holds is not inside the image.
  std::uint64_t pointer_at(std::uint64_t address) const;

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
  struct char_table {
    std::uint64_t rows;
    std::uint8_t modifications;
    std::uint8_t row_size;
  };
  struct cell_hit {
    std::uint16_t cell;          // the row's own cell
    std::uint16_t continuation;  // the same column of the row after it
  };

  std::vector<char_table> char_tables() const;
  std::optional<cell_hit> cell_for_vk(const keystroke& k) const;
  std::uint64_t char_modifiers() const;
  std::optional<std::uint16_t> search_vsc_list(std::uint64_t list, std::uint32_t scan) const;
  std::optional<std::uint8_t> scan_in_vsc_list(std::uint64_t list, std::uint32_t vk) const;

  const image_view& image_;
  table_form form_;
  std::uint64_t tables_;
};

}  // namespace libkeyboard
