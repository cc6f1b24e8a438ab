/*
 * Reads a keyboard layout's tables out of a loaded module image and answers lookups between
 * virtual keys, scan codes and characters. The constructor walks the tables once, in the 32- or
 * 64-bit form it is given, and stores modifier columns, each table's first row per key, dead-key
 * pairs in both directions, and scan-code entries indexed by byte value. Queries then read those
 * fields plus the image's cells. Every address is formed with advance and every pointer goes
 * through pointer_at, so an overflow or a pointer outside the image becomes 0 and ends the walk
 * that met it.
 */
#include "keyboard/table_reader.h"

#include "keyboard/kbd_records.h"

namespace libkeyboard {

namespace {

// address + n, or 0 when the sum does not fit: 0 is never readable, so a walk that overflows stops.
std::uint64_t advance(std::uint64_t address, std::uint64_t n) {
  return address > UINT64_MAX - n ? 0 : address + n;
}

// These three cell values are markers rather than characters, so no lookup returns them or
// searches for them.
bool is_special_cell(std::uint16_t cell) {
  return cell == kbd::wch_none || cell == kbd::wch_dead || cell == kbd::wch_lgtr;
}

// Maps the listed key codes to the digit codes vk_for_scan reports for keypad keys; any other code
// comes back unchanged.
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
    : image_(image), form_(form), tables_(tables) {
  // Each read fills only its own fields and uses no other read's result; later lookups read only
  // those fields and the image.
  read_modifiers();
  read_char_tables();
  read_dead_keys();
  read_scan_codes();
}

std::uint64_t table_reader::pointer_at(std::uint64_t address) const {
  // A 4-byte pointer is widened, and on a host with 32-bit addresses an 8-byte one is cut to its
  // low half. A value is returned only when its first byte lies in the image, so 0 means absent
  // throughout.
  std::uint64_t value = form_.pointer_size == 8 ? image_.read_u64(address) : image_.read_u32(address);
  if (sizeof(std::uintptr_t) < 8) {
    value &= 0xFFFFFFFFu;
  }
  return image_.contains(value, 1) ? value : 0;
}

void table_reader::read_modifiers() {
  const std::uint64_t cm = pointer_at(advance(tables_, form_.char_modifiers()));
  // Modifier columns exist only when both the modifier record and its key-to-bits pointer resolve.
  has_modifiers_ = cm != 0 && pointer_at(advance(cm, form_.vk_to_bits())) != 0;
  if (!has_modifiers_) {
    return;
  }
  const std::uint32_t max = image_.read_u16(advance(cm, form_.max_mod_bits()));
  const std::uint64_t numbers = advance(cm, form_.mod_number());
  // columns_ maps each modifier combination from 0 to max to a column, so max 3 gives four
  // entries. Any entry whose byte lies past the image stays invalid.
  columns_.assign(max + 1, kbd::shft_invalid);
  for (std::uint32_t index = 0; index <= max; ++index) {
    const std::uint64_t at = advance(numbers, index);
    if (image_.contains(at, 1)) {
      columns_[index] = image_.read_u8(at);
    }
  }
  // The combination of a column is the smallest one that names it, among those before the image ends.
  std::uint32_t readable = 0;
  while (readable <= max && image_.contains(advance(numbers, readable), 1)) {
    ++readable;
  }
  // Counting down makes the smallest combination the last one written for each column.
  for (std::uint32_t index = readable; index-- > 0;) {
    modifiers_of_column_[columns_[index]] = index;
  }
}

std::uint8_t table_reader::modifier_column(std::uint32_t modifiers, std::uint32_t locks) const {
  if (!has_modifiers_) {
    return kbd::shft_invalid;
  }
  // With Caps Lock the Shift bit is flipped, so Shift alone picks the unshifted column and no
  // modifiers picks the shifted one.
  const std::uint32_t index = (locks & lock_caps) ? modifiers ^ kbdshift : modifiers;
  return index < columns_.size() ? columns_[index] : kbd::shft_invalid;
}

std::uint32_t table_reader::modifiers_for_column(std::uint8_t column) const {
  return modifiers_of_column_[column];
}

// The usable character tables in list order. A table whose rows are narrower than its columns need is damaged
// and skipped, which also keeps every row walk moving forward.
void table_reader::read_char_tables() {
  const std::uint64_t list = pointer_at(advance(tables_, form_.vk_to_wchar_tables()));
  if (list == 0) {
    return;
  }
  // The list is walked in steps of the form's entry size until an entry has no rows pointer.
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, form_.table_entry_size())) {
    const std::uint64_t rows = pointer_at(advance(entry, form_.table_rows()));
    if (rows == 0) {
      break;
    }
    char_table table{rows,
                     image_.read_u8(advance(entry, form_.table_modifications())),
                     image_.read_u8(advance(entry, form_.table_row_size())),
                     {}};
    // A row holds the key byte, an attribute byte and two bytes per column, so three columns need
    // rows of at least 8 bytes. A table whose first row has key 0 is empty and is skipped.
    if (table.row_size < 2 + 2 * table.modifications || image_.read_u8(rows) == 0) {
      continue;
    }
    for (std::uint64_t row = table.rows; row != 0 && image_.read_u8(row) != 0;
         row = advance(row, table.row_size)) {
      // Only the first row of each key is kept; the walk ends at a row whose key byte is 0.
      std::uint64_t& first = table.row_of_vk[image_.read_u8(row)];
      if (first == 0) {
        first = row;
      }
    }
    char_tables_.push_back(table);
  }
}

void table_reader::read_dead_keys() {
  const std::uint64_t list = pointer_at(advance(tables_, form_.dead_keys()));
  // Each 8-byte record holds a 32-bit pair, accent in the high half and base in the low half, then
  // the composed unit at offset 4. A zero pair ends the list, and emplace keeps the first of any
  // duplicates.
  for (std::uint64_t entry = list; entry != 0; entry = advance(entry, dead_key_size)) {
    const std::uint32_t both = image_.read_u32(entry);
    if (both == 0) {
      break;
    }
    const std::uint16_t composed = image_.read_u16(advance(entry, 4));
    composed_.emplace(both, composed);
    decomposed_.emplace(composed, both);
    dead_accents_.insert(static_cast<char16_t>(both >> 16));
  }
}

void table_reader::read_scan_codes() {
  const std::uint64_t table = pointer_at(advance(tables_, form_.vsc_to_vk()));
  // The plain table's size is a single byte, so at most 255 codes are read from it.
  const std::uint8_t count = image_.read_u8(advance(tables_, form_.max_vsc_to_vk()));
  const std::uint64_t e0 = pointer_at(advance(tables_, form_.vsc_to_vk_e0()));
  const std::uint64_t e1 = pointer_at(advance(tables_, form_.vsc_to_vk_e1()));
  // Each byte value is treated as a scan code for the three scan lookups and also as a key code
  // for scans_of_vk_.
  for (std::uint32_t code = 0; code < byte_values; ++code) {
    if (table != 0 && code < count) {
      plain_entries_[code] = image_.read_u16(advance(table, 2 * code));
    }
    e0_entries_[code] = search_vsc_list(e0, code);
    // A code below the table's size is read from the table whatever it holds; only codes above it reach the
    // prefix lists.
    scan_entries_[code] = code < count ? plain_entries_[code] : e0_entries_[code];
    if (code >= count && !scan_entries_[code]) {
      scan_entries_[code] = search_vsc_list(e1, code);
    }
    scans_of_vk_[code] = read_scan_for_vk(code);
  }
}

std::optional<table_reader::cell_hit> table_reader::cell_for_vk(const keystroke& k) const {
  // Key 0 and codes from the continuation code upward are never looked up in the rows.
  if (k.code == 0 || k.code >= kbd::continuation_vk) {
    return std::nullopt;
  }
  for (const char_table& table : char_tables_) {
    // Tables are tried in list order, and the first one whose row for the key has the chosen
    // column answers.
    const std::uint64_t row = table.row_of_vk[k.code];
    if (row == 0) {
      continue;
    }
    // Caps Lock is dropped for rows whose attributes lack the caps flag, so it changes the column
    // only where the row allows it.
    const bool caps_applies = image_.read_u8(advance(row, 1)) & kbd::caplok;
    const std::uint8_t column = modifier_column(k.modifiers, caps_applies ? k.locks : k.locks & ~lock_caps);
    if (column < table.modifications) {
      const std::uint64_t cell = advance(row, 2 + 2 * column);
      // The second unit is the same column one row down, which char_for_vk uses as a dead key's
      // character.
      return cell_hit{image_.read_u16(cell), image_.read_u16(advance(cell, table.row_size))};
    }
  }
  return std::nullopt;
}

std::optional<char16_t> table_reader::char_for_vk(const keystroke& k) const {
  const std::optional<cell_hit> hit = cell_for_vk(k);
  if (!hit) {
    return std::nullopt;
  }
  // For a dead key the result is the unit beneath it rather than the marker.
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
  for (const char_table& table : char_tables_) {
    std::uint64_t previous = 0;
    for (std::uint64_t row = table.rows; row != 0 && image_.read_u8(row) != 0;
         row = advance(row, table.row_size)) {
      for (std::uint8_t column = 0; column < table.modifications; ++column) {
        if (image_.read_u16(advance(row, 2 + 2 * column)) != c) {
          continue;
        }
        // When the row above has a dead marker in the same column, the match is returned as that
        // earlier row's key.
        const bool after_dead =
            previous != 0 && image_.read_u16(advance(previous, 2 + 2 * column)) == kbd::wch_dead;
        if (after_dead) {
          // Locks are 0 here; the column alone decides the modifiers, through the smallest
          // combination read_modifiers kept for it.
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
  // A lone unit composes to itself, and more than two units give none.
  if (units.size() == 1) {
    return units[0];
  }
  if (units.size() != 2) {
    return std::nullopt;
  }
  // The pair is looked up as the first unit times 65536 plus the second, the same key
  // read_dead_keys stored.
  const auto hit = composed_.find(static_cast<std::uint32_t>(units[0]) << 16 | units[1]);
  if (hit == composed_.end() || is_special_cell(hit->second)) {
    return std::nullopt;
  }
  return static_cast<char16_t>(hit->second);
}

std::u16string table_reader::decompose(char16_t c) const {
  const auto hit = decomposed_.find(c);
  if (hit == decomposed_.end()) {
    return std::u16string(1, c);
  }
  return {static_cast<char16_t>(hit->second >> 16), static_cast<char16_t>(hit->second & 0xFFFF)};
}

std::unordered_set<char16_t> table_reader::dead_accents() const {
  return dead_accents_;
}

std::u16string table_reader::text_for_vks(const keystrokes& keys) const {
  std::u16string text;
  for (const keystroke& k : keys) {
    const std::optional<char16_t> c = char_for_vk(k);
    // One key without a character makes the whole text empty rather than partial.
    if (!c) {
      return {};
    }
    if (!text.empty()) {
      // Each new character is first tried against the last one typed, so an accent followed by its
      // base becomes one unit.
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
    // A composed unit is typed as its accent then its base; any part with no key empties the whole
    // result.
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
  // Entries are 4 bytes: a scan byte, then a 16-bit entry at offset 2 whose low byte is the key. A
  // zero scan byte ends the list.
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
      // The whole 16-bit entry is returned, flag bits included.
      return image_.read_u16(advance(entry, 2));
    }
  }
  return std::nullopt;
}

std::optional<std::uint8_t> table_reader::read_scan_for_vk(std::uint32_t vk) const {
  const std::uint64_t table = pointer_at(advance(tables_, form_.vsc_to_vk()));
  const std::uint8_t count = image_.read_u8(advance(tables_, form_.max_vsc_to_vk()));
  if (table != 0) {
    // The plain table is tried first and gives the lowest scan code holding the key. Only then are
    // the prefixed lists tried, e0 before e1, and their result carries no mark of the prefix.
    for (std::uint32_t scan = 0; scan < count; ++scan) {
      const std::uint64_t at = advance(table, 2 * scan);
      if (!image_.contains(at, 2)) {
        break;
      }
      if ((image_.read_u16(at) & 0xFF) == vk) {
        return static_cast<std::uint8_t>(scan);
      }
    }
  }
  for (std::uint32_t list_field : {form_.vsc_to_vk_e0(), form_.vsc_to_vk_e1()}) {
    if (const std::optional<std::uint8_t> scan =
            scan_in_vsc_list(pointer_at(advance(tables_, list_field)), vk)) {
      return scan;
    }
  }
  return std::nullopt;
}

optional_keystroke table_reader::scan_for_vk(const keystroke& k) const {
  if (k.code >= byte_values || !scans_of_vk_[k.code]) {
    return std::nullopt;
  }
  return keystroke{*scans_of_vk_[k.code], k.modifiers, k.locks};
}

optional_keystroke table_reader::vk_for_scan(const keystroke& k) const {
  if (k.code >= byte_values || !scan_entries_[k.code]) {
    return std::nullopt;
  }
  const std::uint16_t entry = *scan_entries_[k.code];
  const std::uint8_t vk = entry & 0xFF;
  // An entry with the keypad flag gives a digit code unless the navigation lock is set.
  const bool as_digit = (entry & kbd::kbdnumpad) && !(k.locks & lock_numpad_navigation);
  return keystroke{as_digit ? numpad_digit(vk) : vk, k.modifiers, k.locks};
}

std::optional<std::uint16_t> table_reader::vsc_entry(std::uint32_t scan, bool extended) const {
  if (scan >= byte_values) {
    return std::nullopt;
  }
  // Plain codes come only from the table, and extended ones only from the e0 list, never from e1.
  return extended ? e0_entries_[scan] : plain_entries_[scan];
}

}  // namespace libkeyboard
