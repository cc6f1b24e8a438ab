/*
 * Implements a layout source over a module's tables. The constructor reads the root record once
 * through the image view. Every later query either delegates to the table reader or returns an
 * empty answer when nothing was loaded. Scan-code operations are built on virtual keys: a scan
 * code becomes a key, then goes to the reader. Translating between layouts passes each key through
 * the other layout's scan code, the physical position both layouts share.
 */
#include "keyboard/input_source_win.h"

#include <utility>

namespace libkeyboard {

template <class Address>
basic_input_source<Address>::basic_input_source(os::hkl layout, std::string language, layout_library library)
    : library_(std::move(library)), language_code_(std::move(language)), layout_(layout) {
  // Runs after library_ has taken ownership of the module, so the tables are read from memory this
  // object keeps loaded.
  read_tables();
}

template <class Address>
void basic_input_source<Address>::read_tables() {
  if (!library_.loaded()) {
    return;
  }
  // A descriptor that points out of the module is as null as one that returns 0.
  std::uint64_t value = library_.descriptor(sizeof(Address));
  // In a 32-bit process only the low 32 bits can hold an address, so the high half is dropped
  // before the range check.
  if (sizeof(std::uintptr_t) < 8) {
    value &= 0xFFFFFFFFu;
  }
  const auto address = static_cast<Address>(value);
  // A null or out-of-module address leaves loaded_ false, and every query then answers empty.
  if (address == 0 || !library_.image().contains(address, 1)) {
    return;
  }
  table_reader tables(library_.image(), form, address);
  // The accents are collected before `tables` is moved into the record on the next line.
  std::unordered_set<char16_t> accents = tables.dead_accents();
  tables_ = std::make_unique<layout_tables<Address>>(
      layout_tables<Address>{address, std::move(accents), std::move(tables)});
  // Set only after tables_ exists, so each reader() call guarded by loaded_ dereferences a live
  // pointer.
  loaded_ = true;
}

template <class Address>
bool basic_input_source<Address>::is_valid() const {
  // An in-memory source read with a null layout handle has tables but still reports itself
  // invalid.
  return loaded_ && layout_;
}

template <class Address>
bool basic_input_source<Address>::reserved_predicate() const {
  return false;
}

template <class Address>
os::hkl basic_input_source<Address>::hkl() const {
  return layout_;
}

template <class Address>
std::string basic_input_source<Address>::language() const {
  return language_code_;
}

template <class Address>
optional_keystroke basic_input_source<Address>::vk_for_char(char16_t c) const {
  return loaded_ ? reader().vk_for_char(c) : std::nullopt;
}

template <class Address>
optional_keystroke basic_input_source<Address>::scan_for_char(char16_t c) const {
  const optional_keystroke vk = vk_for_char(c);
  // Character to virtual key, then virtual key to scan code; a failure at either step gives
  // nullopt.
  return vk ? scan_for_vk(*vk) : std::nullopt;
}

template <class Address>
std::optional<char16_t> basic_input_source<Address>::char_for_scan(const keystroke& scan) const {
  const optional_keystroke vk = vk_for_scan(scan);
  return vk ? char_for_vk(*vk) : std::nullopt;
}

template <class Address>
std::optional<char16_t> basic_input_source<Address>::char_for_vk(const keystroke& vk) const {
  return loaded_ ? reader().char_for_vk(vk) : std::nullopt;
}

template <class Address>
std::u16string basic_input_source<Address>::text_for_scans(const keystrokes& scans) const {
  keystrokes vks;
  vks.reserve(scans.size());
  for (const keystroke& scan : scans) {
    const optional_keystroke vk = vk_for_scan(scan);
    if (!vk) {
      // A single scan code with no virtual key makes the whole result empty rather than partial.
      return {};
    }
    vks.push_back(*vk);
  }
  return text_for_vks(vks);
}

template <class Address>
std::u16string basic_input_source<Address>::text_for_vks(const keystrokes& vks) const {
  return loaded_ ? reader().text_for_vks(vks) : std::u16string();
}

template <class Address>
keystrokes basic_input_source<Address>::vks_for_text(const std::u16string& text) const {
  return loaded_ ? reader().vks_for_text(text) : keystrokes();
}

template <class Address>
keystrokes basic_input_source<Address>::scans_for_text(const std::u16string& text) const {
  keystrokes scans;
  for (const keystroke& vk : vks_for_text(text)) {
    const optional_keystroke scan = scan_for_vk(vk);
    if (!scan) {
      return {};
    }
    scans.push_back(*scan);
  }
  return scans;
}

template <class Address>
std::optional<char16_t> basic_input_source<Address>::compose(const std::u16string& units) const {
  if (units.size() == 1) {
    // A single unit is its own composition, even when no tables were loaded.
    return units[0];
  }
  return loaded_ ? reader().compose(units) : std::nullopt;
}

template <class Address>
std::u16string basic_input_source<Address>::decompose(char16_t c) const {
  // Without tables the character is returned alone, undecomposed.
  return loaded_ ? reader().decompose(c) : std::u16string(1, c);
}

template <class Address>
bool basic_input_source<Address>::is_dead_key(const keystroke& vk) const {
  return loaded_ && reader().is_dead_key(vk);
}

template <class Address>
bool basic_input_source<Address>::is_dead_char(char16_t c) const {
  // The && short-circuits, so tables_ is touched only when loaded.
  return loaded_ && tables_->dead_accents.count(c) != 0;
}

template <class Address>
keystrokes basic_input_source<Address>::translate_vks_from(const keystrokes& vks,
                                                           const input_source_ptr& other) const {
  // With no other layout, or the same one, the keys are already in this layout's terms.
  if (!other || other->hkl() == layout_) {
    return vks;
  }
  keystrokes result;
  result.reserve(vks.size());
  for (const keystroke& vk : vks) {
    const optional_keystroke scan = other->scan_for_vk(vk);
    const optional_keystroke here = scan ? vk_for_scan(*scan) : std::nullopt;
    // A key with no scan code on the other layout, or no virtual key here, is passed through
    // unchanged.
    result.push_back(here ? *here : vk);
  }
  return result;
}

template <class Address>
std::u16string basic_input_source<Address>::translate_text_from(const std::u16string& text,
                                                                const input_source_ptr& other) const {
  if (!other) {
    return text;
  }
  // The text becomes the other layout's physical keys, which are then read back as this layout's
  // characters; if any virtual key lacks a scan code, scans_for_text returns no keys.
  return text_for_scans(other->scans_for_text(text));
}

template <class Address>
optional_keystroke basic_input_source<Address>::scan_for_vk(const keystroke& vk) const {
  return loaded_ ? reader().scan_for_vk(vk) : std::nullopt;
}

template <class Address>
optional_keystroke basic_input_source<Address>::vk_for_scan(const keystroke& scan) const {
  return loaded_ ? reader().vk_for_scan(scan) : std::nullopt;
}

template <class Address>
std::optional<std::uint16_t> basic_input_source<Address>::vsc_entry(std::uint32_t scan, bool extended) const {
  return loaded_ ? reader().vsc_entry(scan, extended) : std::nullopt;
}

// Explicit instantiation lets the header declare the members while their definitions stay in this
// file.
template class basic_input_source<std::uint32_t>;
template class basic_input_source<std::uint64_t>;

}  // namespace libkeyboard
