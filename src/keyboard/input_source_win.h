#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "keyboard/input_source.h"
#include "keyboard/layout_library.h"
#include "keyboard/table_form.h"
#include "keyboard/table_reader.h"

namespace libkeyboard {

// The tables of a loaded layout: the root record's address as the module's descriptor returned it, the
// accent of every dead-key entry, and the reader that has read them, kept as long as the module is loaded.
template <class Address>
struct layout_tables {
  Address address = 0;
  std::unordered_set<char16_t> dead_accents;
  table_reader reader;
};

// A source reading its layout's tables in one pointer form: 32-bit pointers, or 64-bit ones (64-bit
// processes, and the tables a 32-bit process under WOW64 loads).
template <class Address>
class basic_input_source final : public input_source {
 public:
  static constexpr table_form form = sizeof(Address) == 8 ? form64 : form32;

  // Finds the layout's module through the system (layout identifier, registry, module load) and reads it.
  explicit basic_input_source(os::hkl layout);
  // Reads a module that is already loaded, or an image in memory; unloaded when its descriptor gives null.
  basic_input_source(os::hkl layout, std::string language, layout_library library);

  bool is_valid() const override;
  bool reserved_predicate() const override;
  os::hkl hkl() const override;
  std::string language() const override;

  optional_keystroke vk_for_char(char16_t c) const override;
  optional_keystroke scan_for_char(char16_t c) const override;
  std::optional<char16_t> char_for_scan(const keystroke& scan) const override;
  std::optional<char16_t> char_for_vk(const keystroke& vk) const override;
  std::u16string text_for_scans(const keystrokes& scans) const override;
  std::u16string text_for_vks(const keystrokes& vks) const override;
  keystrokes vks_for_text(const std::u16string& text) const override;
  keystrokes scans_for_text(const std::u16string& text) const override;
  std::optional<char16_t> compose(const std::u16string& units) const override;
  std::u16string decompose(char16_t c) const override;
  bool is_dead_key(const keystroke& vk) const override;
  bool is_dead_char(char16_t c) const override;
  keystrokes translate_vks_from(const keystrokes& vks, const input_source_ptr& other) const override;
  std::u16string translate_text_from(const std::u16string& text,
                                     const input_source_ptr& other) const override;
  optional_keystroke scan_for_vk(const keystroke& vk) const override;
  optional_keystroke vk_for_scan(const keystroke& scan) const override;

  // The raw scan-table entry of a scan code, with or without the E0 prefix (the simulated desktop's keys).
  std::optional<std::uint16_t> vsc_entry(std::uint32_t scan, bool extended) const;

 private:
  void read_tables();
  const table_reader& reader() const { return tables_->reader; }

  std::unique_ptr<layout_tables<Address>> tables_;
  layout_library library_;
  std::string language_code_;
  os::hkl layout_;
  bool loaded_ = false;
};

using input_source_win32 = basic_input_source<std::uint32_t>;
using input_source_win64 = basic_input_source<std::uint64_t>;

}  // namespace libkeyboard
