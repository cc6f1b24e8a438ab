#pragma once

#include <cstddef>
#include <cstdint>

// The records of a keyboard layout module's tables, with the platform's own pointers. A layout module built
// from data/layouts exports KbdLayerDescriptor returning the address of its kbd_tables; the readers never use
// these types but read the same layout through an image view (see table_form.h).
namespace kbd {

inline constexpr std::uint8_t caplok = 0x01;
inline constexpr std::uint8_t sgcaps = 0x02;

inline constexpr std::uint16_t wch_none = 0xF000;
inline constexpr std::uint16_t wch_dead = 0xF001;
inline constexpr std::uint16_t wch_lgtr = 0xF002;
inline constexpr std::uint8_t shft_invalid = 15;

inline constexpr std::uint16_t kbdext = 0x100;
inline constexpr std::uint16_t kbdmultivk = 0x200;
inline constexpr std::uint16_t kbdspecial = 0x400;
inline constexpr std::uint16_t kbdnumpad = 0x800;

// A row's virtual key that marks the continuation of the row before it (dead-key accents, Caps Lock forms).
inline constexpr std::uint8_t continuation_vk = 0xFF;

struct vk_to_bit {
  std::uint8_t vk;
  std::uint8_t modifier_bits;
};

template <std::size_t Combinations>
struct modifiers {
  const vk_to_bit* vk_to_bits;
  std::uint16_t max_mod_bits;
  std::uint8_t mod_number[Combinations];
};

template <std::size_t Columns>
struct vk_to_wchars {
  std::uint8_t virtual_key;
  std::uint8_t attributes;
  std::uint16_t wch[Columns];
};

struct vk_to_wchar_table {
  const void* rows;
  std::uint8_t modifications;
  std::uint8_t row_size;
};

struct dead_key {
  std::uint32_t both;  // base character in the low half, accent in the high half
  std::uint16_t composed;
  std::uint16_t flags;
};

struct vsc_vk {
  std::uint8_t vsc;
  std::uint16_t vk;
};

struct kbd_tables {
  const void* char_modifiers;
  const vk_to_wchar_table* vk_to_wchar_tables;
  const dead_key* dead_keys;
  const void* key_names;
  const void* key_names_ext;
  const void* key_names_dead;
  const std::uint16_t* vsc_to_vk;
  std::uint8_t max_vsc_to_vk;
  const vsc_vk* vsc_to_vk_e0;
  const vsc_vk* vsc_to_vk_e1;
  std::uint32_t locale_flags;
  std::uint8_t ligature_max;
  std::uint8_t ligature_size;
  const void* ligatures;
  std::uint32_t type;
  std::uint32_t subtype;
};

}  // namespace kbd
