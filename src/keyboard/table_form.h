#pragma once

#include <cstdint>

namespace libkeyboard {

// Where the fields of the layout tables lie for one pointer width. In the 32-bit form every pointer takes
// 4 bytes; in the 64-bit form (64-bit processes and the tables a 32-bit process under WOW64 loads) 8 bytes,
// and the fields behind a pointer move accordingly. Records without pointers are alike in both forms.
struct table_form {
  std::uint32_t pointer_size;

  constexpr std::uint32_t char_modifiers() const { return 0; }
  constexpr std::uint32_t vk_to_wchar_tables() const { return pointer_size; }
  constexpr std::uint32_t dead_keys() const { return 2 * pointer_size; }
  constexpr std::uint32_t vsc_to_vk() const { return 6 * pointer_size; }
  constexpr std::uint32_t max_vsc_to_vk() const { return 7 * pointer_size; }
  constexpr std::uint32_t vsc_to_vk_e0() const { return 8 * pointer_size; }
  constexpr std::uint32_t vsc_to_vk_e1() const { return 9 * pointer_size; }

  constexpr std::uint32_t vk_to_bits() const { return 0; }
  constexpr std::uint32_t max_mod_bits() const { return pointer_size; }
  constexpr std::uint32_t mod_number() const { return pointer_size + 2; }

  constexpr std::uint32_t table_rows() const { return 0; }
  constexpr std::uint32_t table_modifications() const { return pointer_size; }
  constexpr std::uint32_t table_row_size() const { return pointer_size + 1; }
  constexpr std::uint32_t table_entry_size() const { return 2 * pointer_size; }
};

inline constexpr table_form form32{4};
inline constexpr table_form form64{8};

inline constexpr std::uint32_t dead_key_size = 8;
inline constexpr std::uint32_t vsc_vk_size = 4;

}  // namespace libkeyboard
