#include "keyboard/table_reader.h"

#include "keyboard/kbd_records.h"

namespace libkeyboard {

namespace {

// address + n, or 0 when the sum does not fit: 0 is never readable, so a walk that overflows stops.
std::uint64_t advance(std::uint64_t address, std::uint64_t n) {
  return address > UINT64_MAX - n ? 0 : address + n;
}

bool is_special_cell(std::uint16_t cell) {
  return cell == kbd::wch_none || cell == kbd::wch_dead || cell == kbd::wch_lgtr;
}

std::uint32_t numpad_digit(std::uint8_t vk) {
  switch (vk) {
    case 0x0C:
      return 0x65;
    case 0x21:
      return 0x69;
    case 0x22:
      return 0x63;
    case 0x23:
      return 0x61;
    case 0x24:
      return 0x67;
    case 0x25:
      return 0x64;
    case 0x26:
      return 0x68;
    case 0x27:
      return 0x66;
    case 0x28:
      return 0x62;
    case 0x2D:
      return 0x60;
    case 0x2E:
      return 0x6E;
    default:
      return vk;
  }
}

}  // namespace

table_reader::table_reader(const image_view& image, table_form form, std::uint64_t tables)
    : image_(image), form_(form), tables_(tables) {}

std::uint64_t table_reader::pointer_at(std::uint64_t address) const {
  std::uint64_t value = form_.pointer_size == 8 ? image_.read_u64(address) : image_.read_u32(address);
  if (sizeof(std::uintptr_t) < 8) {
    value &= 0xFFFFFFFFu;
  }
  return image_.contains(value, 1) ? value : 0;
}

std::uint64_t table_reader::char_modifiers() const {
  return pointer_at(advance(tables_, form_.char_modifiers()));
}

std::uint8_t table_reader::modifier_column(std::uint32_t modifiers, std::uint32_t locks) const {
  const std::uint64_t cm = char_modifiers();
  if (cm == 0 || pointer_at(advance(cm, form_.vk_to_bits())) == 0) {
    return kbd::shft_invalid;
  }
  const std::uint32_t index = (locks & lock_caps) ? modifiers ^ kbdshift : modifiers;
  if (index > image_.read_u16(advance(cm, form_.max_mod_bits()))) {
    return kbd::shft_invalid;
  }
  const std::uint64_t at = advance(advance(cm, form_.mod_number()), index);
  return image_.contains(at, 1) ? image_.read_u8(at) : kbd::shft_invalid;
}

std::uint32_t table_reader::modifiers_for_column(std::uint8_t column) const {
  const std::uint64_t cm = char_modifiers();
  if (cm == 0 || pointer_at(advance(cm, form_.vk_to_bits())) == 0) {
    return 0;
  }
  const std::uint32_t max = image_.read_u16(advance(cm, form_.max_mod_bits()));
  const std::uint64_t numbers = advance(cm, form_.mod_number());
  for (std::uint32_t index = 0; index <= max; ++index) {
    const std::uint64_t at = advance(numbers, index);
    if (!image_.contains(at, 1)) {
      break;
    }
    if (image_.read_u8(at) == column) {
      return index;
    }
  }
  return 0;
}

// The usable character tables in list order. A table whose rows are narrower than its columns need is damaged
// and skipped, which also keeps every row walk moving forward.
std::vector<table_reader::char_table> table_reader::char_tables() const {
  std::vector<char_table> tables;
  const std::uint64_t list = pointer_at(advance(tables_, form_.vk_to_wchar_tables()));
  if (list == 0) {
    return tables;
  }
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, form_.table_entry_size())) {
    const std::uint64_t rows = pointer_at(advance(entry, form_.table_rows()));
    if (rows == 0) {
      break;
    }
    const char_table table{rows, image_.read_u8(advance(entry, form_.table_modifications())),
                           image_.read_u8(advance(entry, form_.table_row_size()))};
    if (table.row_size < 2 + 2 * table.modifications || image_.read_u8(rows) == 0) {
      continue;
    }
    tables.push_back(table);
  }
  return tables;
}

std::optional<table_reader::cell_hit> table_reader::cell_for_vk(const keystroke& k) const {
  if (k.code == 0 || k.code >= kbd::continuation_vk) {
    return std::nullopt;
  }
  for (const char_table& table : char_tables()) {
    for (std::uint64_t row = table.rows; row != 0 && image_.read_u8(row) != 0;
         row = advance(row, table.row_size)) {
      if (image_.read_u8(row) != k.code) {
        continue;
      }
      const bool caps_applies = image_.read_u8(advance(row, 1)) & kbd::caplok;
      const std::uint8_t column = modifier_column(k.modifiers, caps_applies ? k.locks : k.locks & ~lock_caps);
      if (column < table.modifications) {
        const std::uint64_t cell = advance(row, 2 + 2 * column);
        return cell_hit{image_.read_u16(cell), image_.read_u16(advance(cell, table.row_size))};
      }
      break;
    }
  }
  return std::nullopt;
}

std::optional<char16_t> table_reader::char_for_vk(const keystroke& k) const {
  const std::optional<cell_hit> hit = cell_for_vk(k);
  if (!hit) {
    return std::nullopt;
  }
  const std::uint16_t c = hit->cell == kbd::wch_dead ? hit->continuation : hit->cell;
  if (is_special_cell(c)) {
    return std::nullopt;
  }
  return static_cast<char16_t>(c);
}

bool table_reader::is_dead_key(const keystroke& k) const {
  const std::optional<cell_hit> hit = cell_for_vk(k);
  return hit && hit->cell == kbd::wch_dead;
}

optional_keystroke table_reader::vk_for_char(char16_t c) const {
  if (is_special_cell(c)) {
    return std::nullopt;
  }
  for (const char_table& table : char_tables()) {
    std::uint64_t previous = 0;
    for (std::uint64_t row = table.rows; row != 0 && image_.read_u8(row) != 0;
         row = advance(row, table.row_size)) {
      for (std::uint8_t column = 0; column < table.modifications; ++column) {
        if (image_.read_u16(advance(row, 2 + 2 * column)) != c) {
          continue;
        }
        const bool after_dead =
            previous != 0 && image_.read_u16(advance(previous, 2 + 2 * column)) == kbd::wch_dead;
        if (after_dead) {
          return keystroke{image_.read_u8(previous), modifiers_for_column(column), 0};
        }
        // A continuation row holds no key of its own; its characters are reached only through a dead key.
        if (image_.read_u8(row) != kbd::continuation_vk) {
          return keystroke{image_.read_u8(row), modifiers_for_column(column), 0};
        }
      }
      previous = row;
    }
  }
  return std::nullopt;
}

std::optional<char16_t> table_reader::compose(const std::u16string& units) const {
  if (units.size() == 1) {
    return units[0];
  }
  if (units.size() != 2) {
    return std::nullopt;
  }
  const std::uint64_t list = pointer_at(advance(tables_, form_.dead_keys()));
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, dead_key_size)) {
    const std::uint32_t both = image_.read_u32(entry);
    if (both == 0) {
      break;
    }
    if ((both >> 16) == units[0] && (both & 0xFFFF) == units[1]) {
      const std::uint16_t composed = image_.read_u16(advance(entry, 4));
      if (is_special_cell(composed)) {
        return std::nullopt;
      }
      return static_cast<char16_t>(composed);
    }
  }
  return std::nullopt;
}

std::u16string table_reader::decompose(char16_t c) const {
  const std::uint64_t list = pointer_at(advance(tables_, form_.dead_keys()));
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, dead_key_size)) {
    const std::uint32_t both = image_.read_u32(entry);
    if (both == 0) {
      break;
    }
    if (image_.read_u16(advance(entry, 4)) == c) {
      return {static_cast<char16_t>(both >> 16), static_cast<char16_t>(both & 0xFFFF)};
    }
  }
  return std::u16string(1, c);
}

std::unordered_set<char16_t> table_reader::dead_accents() const {
  std::unordered_set<char16_t> accents;
  const std::uint64_t list = pointer_at(advance(tables_, form_.dead_keys()));
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, dead_key_size)) {
    const std::uint32_t both = image_.read_u32(entry);
    if (both == 0) {
      break;
    }
    accents.insert(static_cast<char16_t>(both >> 16));
  }
  return accents;
}

std::u16string table_reader::text_for_vks(const keystrokes& keys) const {
  std::u16string text;
  for (const keystroke& k : keys) {
    const std::optional<char16_t> c = char_for_vk(k);
    if (!c) {
      return {};
    }
    if (!text.empty()) {
      if (const std::optional<char16_t> composed = compose({text.back(), *c})) {
        text.back() = *composed;
        continue;
      }
    }
    text.push_back(*c);
  }
  return text;
}

keystrokes table_reader::vks_for_text(const std::u16string& text) const {
  keystrokes keys;
  for (char16_t unit : text) {
    for (char16_t part : decompose(unit)) {
      const optional_keystroke k = vk_for_char(part);
      if (!k) {
        return {};
      }
      keys.push_back(*k);
    }
  }
  return keys;
}

std::optional<std::uint8_t> table_reader::scan_in_vsc_list(std::uint64_t list, std::uint32_t vk) const {
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, vsc_vk_size)) {
    const std::uint8_t scan = image_.read_u8(entry);
    if (scan == 0) {
      break;
    }
    if ((image_.read_u16(advance(entry, 2)) & 0xFF) == vk) {
      return scan;
    }
  }
  return std::nullopt;
}

std::optional<std::uint16_t> table_reader::search_vsc_list(std::uint64_t list, std::uint32_t scan) const {
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, vsc_vk_size)) {
    const std::uint8_t vsc = image_.read_u8(entry);
    if (vsc == 0) {
      break;
    }
    if (vsc == scan) {
      return image_.read_u16(advance(entry, 2));
    }
  }
  return std::nullopt;
}

optional_keystroke table_reader::scan_for_vk(const keystroke& k) const {
  if (k.code > 0xFF) {
    return std::nullopt;
  }
  const std::uint64_t table = pointer_at(advance(tables_, form_.vsc_to_vk()));
  const std::uint8_t count = image_.read_u8(advance(tables_, form_.max_vsc_to_vk()));
  if (table != 0) {
    for (std::uint32_t scan = 0; scan < count; ++scan) {
      const std::uint64_t at = advance(table, 2 * scan);
      if (!image_.contains(at, 2)) {
        break;
      }
      if ((image_.read_u16(at) & 0xFF) == k.code) {
        return keystroke{scan, k.modifiers, k.locks};
      }
    }
  }
  for (std::uint32_t list_field : {form_.vsc_to_vk_e0(), form_.vsc_to_vk_e1()}) {
    if (const std::optional<std::uint8_t> scan =
            scan_in_vsc_list(pointer_at(advance(tables_, list_field)), k.code)) {
      return keystroke{*scan, k.modifiers, k.locks};
    }
  }
  return std::nullopt;
}

optional_keystroke table_reader::vk_for_scan(const keystroke& k) const {
  std::optional<std::uint16_t> entry;
  const std::uint8_t count = image_.read_u8(advance(tables_, form_.max_vsc_to_vk()));
  if (k.code < count) {
    const std::uint64_t table = pointer_at(advance(tables_, form_.vsc_to_vk()));
    if (table == 0) {
      return std::nullopt;
    }
    entry = image_.read_u16(advance(table, 2 * k.code));
  } else if (k.code <= 0xFF) {
    entry = search_vsc_list(pointer_at(advance(tables_, form_.vsc_to_vk_e0())), k.code);
    if (!entry) {
      entry = search_vsc_list(pointer_at(advance(tables_, form_.vsc_to_vk_e1())), k.code);
    }
  }
  if (!entry) {
    return std::nullopt;
  }
  const std::uint8_t vk = *entry & 0xFF;
  const bool as_digit = (*entry & kbd::kbdnumpad) && !(k.locks & lock_numpad_navigation);
  return keystroke{as_digit ? numpad_digit(vk) : vk, k.modifiers, k.locks};
}

std::optional<std::uint16_t> table_reader::vsc_entry(std::uint32_t scan, bool extended) const {
  if (scan > 0xFF) {
    return std::nullopt;
  }
  if (extended) {
    return search_vsc_list(pointer_at(advance(tables_, form_.vsc_to_vk_e0())), scan);
  }
  const std::uint64_t table = pointer_at(advance(tables_, form_.vsc_to_vk()));
  if (table != 0 && scan < image_.read_u8(advance(tables_, form_.max_vsc_to_vk()))) {
    return image_.read_u16(advance(table, 2 * scan));
  }
  return std::nullopt;
}

}  // namespace libkeyboard
