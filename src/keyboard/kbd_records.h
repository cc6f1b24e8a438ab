#pragma once

#include <cstddef>
#include <cstdint>

// The records of a keyboard layout module's tables. A layout module built from data/layouts exports
// KbdLayerDescriptor returning the address of its kbd_tables; the readers never use these types but read the
// same layout through an image view (see table_form.h). The records with pointers come in two forms: with the
// platform's own pointers, and in a 32-bit module the WOW64 form, in which every pointer takes a 64-bit field
// and the fields behind it lie as in the 64-bit form.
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

template <std::size_t Columns>
struct vk_to_wchars {
  std::uint8_t virtual_key;
  std::uint8_t attributes;
  std::uint16_t wch[Columns];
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

// A table pointer of the platform's width.
template <class T>
using own_pointer = const T*;

// A table pointer of the WOW64 form: a 64-bit field with the address in its low half and zero in the high.
template <class T>
struct alignas(8) wide_pointer {
  static_assert(sizeof(const T*) == 4, "the WOW64 form is the form of a 32-bit module");
  const T* address;
  std::uint32_t high = 0;
};

// The records that hold pointers, in the form that Pointer (own_pointer or wide_pointer) gives them.
template <template <class> class Pointer>
struct records {
  template <std::size_t Combinations>
  struct modifiers {
    Pointer<vk_to_bit> vk_to_bits;
    std::uint16_t max_mod_bits;
    std::uint8_t mod_number[Combinations];
  };

  struct vk_to_wchar_table {
    Pointer<void> rows;
    std::uint8_t modifications;
    std::uint8_t row_size;
  };

  struct kbd_tables {
    Pointer<void> char_modifiers;
    Pointer<vk_to_wchar_table> vk_to_wchar_tables;
    Pointer<dead_key> dead_keys;
    Pointer<void> key_names;
    Pointer<void> key_names_ext;
    Pointer<void> key_names_dead;
    Pointer<std::uint16_t> vsc_to_vk;
    std::uint8_t max_vsc_to_vk;
    Pointer<vsc_vk> vsc_to_vk_e0;
    Pointer<vsc_vk> vsc_to_vk_e1;
    std::uint32_t locale_flags;
    std::uint8_t ligature_max;
    std::uint8_t ligature_size;
    Pointer<void> ligatures;
    std::uint32_t type;
    std::uint32_t subtype;
  };
};

using own_records = records<own_pointer>;
using wow64_records = records<wide_pointer>;

template <std::size_t Combinations>
using modifiers = own_records::modifiers<Combinations>;
using vk_to_wchar_table = own_records::vk_to_wchar_table;
using kbd_tables = own_records::kbd_tables;

}  // namespace kbd
