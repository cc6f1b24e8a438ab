/*
 * Maps between scan codes, virtual keys and characters for a US English keyboard, using two
 * constant tables. The first holds the typing keys, each with a plain and a shifted character; the
 * second holds the control and keypad keys, where the E0 extended flag tells two keys with the
 * same scan code apart. The translator methods ignore the layout handle and answer every query by
 * searching these tables in order. us_key_for works the other way, turning a character into the
 * scan code and Shift state that type it. A lookup that finds nothing gives 0, an empty string or
 * nullopt.
 */
#include "os/sim/us_layout.h"

#include <array>

#include "os/keys.h"

namespace os::sim {
namespace {

// One typing key: its scan code, its virtual key, and the character it types without Shift and
// with Shift.
struct key_row {
  std::uint16_t scan;
  std::uint16_t vk;
  char16_t plain;
  char16_t shifted;
};

// The typing keys of the US layout, by scan code.
constexpr std::array<key_row, 48> typing_keys{{
    {0x02, '1', u'1', u'!'},           {0x03, '2', u'2', u'@'},          {0x04, '3', u'3', u'#'},
    {0x05, '4', u'4', u'$'},           {0x06, '5', u'5', u'%'},          {0x07, '6', u'6', u'^'},
    {0x08, '7', u'7', u'&'},           {0x09, '8', u'8', u'*'},          {0x0A, '9', u'9', u'('},
    {0x0B, '0', u'0', u')'},           {0x0C, vk_oem_minus, u'-', u'_'}, {0x0D, vk_oem_plus, u'=', u'+'},
    {0x10, 'Q', u'q', u'Q'},           {0x11, 'W', u'w', u'W'},          {0x12, 'E', u'e', u'E'},
    {0x13, 'R', u'r', u'R'},           {0x14, 'T', u't', u'T'},          {0x15, 'Y', u'y', u'Y'},
    {0x16, 'U', u'u', u'U'},           {0x17, 'I', u'i', u'I'},          {0x18, 'O', u'o', u'O'},
    {0x19, 'P', u'p', u'P'},           {0x1A, vk_oem_4, u'[', u'{'},     {0x1B, vk_oem_6, u']', u'}'},
    {0x1E, 'A', u'a', u'A'},           {0x1F, 'S', u's', u'S'},          {0x20, 'D', u'd', u'D'},
    {0x21, 'F', u'f', u'F'},           {0x22, 'G', u'g', u'G'},          {0x23, 'H', u'h', u'H'},
    {0x24, 'J', u'j', u'J'},           {0x25, 'K', u'k', u'K'},          {0x26, 'L', u'l', u'L'},
    {0x27, vk_oem_1, u';', u':'},      {0x28, vk_oem_7, u'\'', u'"'},    {0x29, vk_oem_3, u'`', u'~'},
    {0x2B, vk_oem_5, u'\\', u'|'},     {0x2C, 'Z', u'z', u'Z'},          {0x2D, 'X', u'x', u'X'},
    {0x2E, 'C', u'c', u'C'},           {0x2F, 'V', u'v', u'V'},          {0x30, 'B', u'b', u'B'},
    {0x31, 'N', u'n', u'N'},           {0x32, 'M', u'm', u'M'},          {0x33, vk_oem_comma, u',', u'<'},
    {0x34, vk_oem_period, u'.', u'>'}, {0x35, vk_oem_2, u'/', u'?'},     {0x39, vk_space, u' ', u' '},
}};

// A key that types nothing, or a keypad key. A scan code can appear twice, once plain and once
// extended: 0x1C gives vk_return both ways, and 0x48 gives numpad 8 plain but vk_up with E0.
struct control_row {
  std::uint16_t scan;
  bool extended;
  std::uint16_t vk;
};

// Keys that type nothing by themselves, and the keypad, by scan code and E0 prefix.
constexpr std::array<control_row, 55> control_keys{{
    {0x01, false, vk_escape},      {0x0E, false, vk_back},        {0x0F, false, vk_tab},
    {0x1C, false, vk_return},      {0x1C, true, vk_return},       {0x1D, false, vk_lcontrol},
    {0x1D, true, vk_rcontrol},     {0x2A, false, vk_lshift},      {0x36, false, vk_rshift},
    {0x37, false, vk_multiply},    {0x38, false, vk_lmenu},       {0x38, true, vk_rmenu},
    {0x3A, false, vk_capital},     {0x3B, false, vk_f1},          {0x3C, false, vk_f1 + 1},
    {0x3D, false, vk_f1 + 2},      {0x3E, false, vk_f1 + 3},      {0x3F, false, vk_f1 + 4},
    {0x40, false, vk_f1 + 5},      {0x41, false, vk_f1 + 6},      {0x42, false, vk_f1 + 7},
    {0x43, false, vk_f1 + 8},      {0x44, false, vk_f1 + 9},      {0x57, false, vk_f1 + 10},
    {0x58, false, vk_f12},         {0x45, false, vk_pause},       {0x45, true, vk_numlock},
    {0x46, false, vk_scroll},      {0x47, false, vk_numpad0 + 7}, {0x48, false, vk_numpad0 + 8},
    {0x49, false, vk_numpad0 + 9}, {0x4A, false, vk_subtract},    {0x4B, false, vk_numpad0 + 4},
    {0x4C, false, vk_numpad0 + 5}, {0x4D, false, vk_numpad0 + 6}, {0x4E, false, vk_add},
    {0x4F, false, vk_numpad0 + 1}, {0x50, false, vk_numpad0 + 2}, {0x51, false, vk_numpad0 + 3},
    {0x52, false, vk_numpad0},     {0x53, false, vk_decimal},     {0x35, true, vk_divide},
    {0x47, true, vk_home},         {0x48, true, vk_up},           {0x49, true, vk_prior},
    {0x4B, true, vk_left},         {0x4D, true, vk_right},        {0x4F, true, vk_end},
    {0x50, true, vk_down},         {0x51, true, vk_next},         {0x52, true, vk_insert},
    {0x53, true, vk_delete},       {0x5B, true, vk_lwin},         {0x5C, true, vk_rwin},
    {0x5D, true, vk_apps},
}};

// Returns the first row whose virtual key matches, or nullptr if no typing key has that virtual
// key.
const key_row* typing_row_by_vk(std::uint16_t vk) {
  for (const key_row& row : typing_keys) {
    if (row.vk == vk) {
      return &row;
    }
  }
  return nullptr;
}

// The generic Shift, Control and Alt keys have no row of their own, so they are turned into their
// left-hand keys before the search. Typing keys are searched first, then control keys, and 0 means
// no key was found. Only the scan code comes back, not the E0 flag: vk_rcontrol gives 0x1D, the
// same as left Control.
std::uint16_t scan_of(std::uint16_t vk) {
  switch (vk) {
    case vk_shift:
      vk = vk_lshift;
      break;
    case vk_control:
      vk = vk_lcontrol;
      break;
    case vk_menu:
      vk = vk_lmenu;
      break;
    default:
      break;
  }
  if (const key_row* row = typing_row_by_vk(vk)) {
    return row->scan;
  }
  for (const control_row& row : control_keys) {
    if (row.vk == vk) {
      return row.scan;
    }
  }
  return 0;
}

// Typing keys have no extended form, so they are searched only when extended is false. Control
// rows must match both the scan code and the flag. For example, 0x53 gives vk_decimal plain and
// vk_delete extended.
std::uint16_t vk_of(std::uint16_t scan, bool extended) {
  if (!extended) {
    for (const key_row& row : typing_keys) {
      if (row.scan == scan) {
        return row.vk;
      }
    }
  }
  for (const control_row& row : control_keys) {
    if (row.scan == scan && row.extended == extended) {
      return row.vk;
    }
  }
  return 0;
}

}  // namespace

// The layout handle plays no part in the answer.
std::uint16_t us_translator::virtual_key(hkl, std::uint16_t scan, bool extended) {
  return vk_of(scan, extended);
}

// Any Ctrl or Alt gives no character. Keypad digits and operators are answered before the table
// lookup, whatever the Shift state. For letters, Caps Lock reverses Shift: with Shift and Caps
// Lock both on, m.shift != m.caps_lock is false, so vk 'A' types u'a'. Every other key follows
// Shift alone. A virtual key in neither group gives an empty string.
std::u16string us_translator::characters(thread_id, hkl, std::uint16_t vk, std::uint16_t, key_modifiers m) {
  if (m.ctrl || m.alt) {
    return {};
  }
  if (vk >= vk_numpad0 && vk <= vk_numpad9) {
    return std::u16string(1, static_cast<char16_t>(u'0' + (vk - vk_numpad0)));
  }
  switch (vk) {
    case vk_multiply:
      return u"*";
    case vk_add:
      return u"+";
    case vk_subtract:
      return u"-";
    case vk_decimal:
      return u".";
    case vk_divide:
      return u"/";
    default:
      break;
  }
  const key_row* row = typing_row_by_vk(vk);
  if (!row) {
    return {};
  }
  bool letter = vk >= 'A' && vk <= 'Z';
  bool shifted = letter ? m.shift != m.caps_lock : m.shift;
  return std::u16string(1, shifted ? row->shifted : row->plain);
}

// A code above 16 bits cannot be a key, so it gives 0. Any unknown map_type also gives 0.
std::uint16_t us_translator::map_virtual_key(hkl, std::uint32_t code, std::uint32_t map_type) {
  if (code > 0xFFFF) {
    return 0;
  }
  auto value = static_cast<std::uint16_t>(code);
  switch (map_type) {
    case mapvk_vk_to_vsc:
      return scan_of(value);
    case mapvk_vsc_to_vk:
    case mapvk_vsc_to_vk_ex: {
      // Scan codes are always read as non-extended here, so right Control and right Alt can never
      // come out of this branch.
      std::uint16_t vk = vk_of(value, false);
      // Only the plain form reports the generic key. Scan 0x36 gives vk_rshift, which becomes
      // vk_shift, and 0x1D becomes vk_control. The _ex form keeps the left or right key.
      if (map_type == mapvk_vsc_to_vk) {
        if (vk == vk_lshift || vk == vk_rshift) {
          return vk_shift;
        }
        if (vk == vk_lcontrol) {
          return vk_control;
        }
        if (vk == vk_lmenu) {
          return vk_menu;
        }
      }
      return vk;
    }
    case mapvk_vk_to_char: {
      const key_row* row = typing_row_by_vk(value);
      if (!row) {
        return 0;
      }
      // A letter gives its virtual key, which is the uppercase letter: 'Q' gives 'Q'. Any other
      // typing key gives its unshifted character: vk_oem_minus gives '-'.
      return value >= 'A' && value <= 'Z' ? value : row->plain;
    }
    default:
      return 0;
  }
}

// Newline and tab are answered first because Return and Tab are in control_keys, which the search
// below does not look at. Each row checks plain before shifted, so space, which has the same
// character in both columns, is typed without Shift.
std::optional<us_key> us_key_for(char16_t c) {
  switch (c) {
    case u'\n':
      return us_key{0x1C, false};
    case u'\t':
      return us_key{0x0F, false};
    default:
      break;
  }
  for (const key_row& row : typing_keys) {
    if (row.plain == c) {
      return us_key{row.scan, false};
    }
    if (row.shifted == c) {
      return us_key{row.scan, true};
    }
  }
  return std::nullopt;
}

// Lists every virtual key whose control_keys row has the E0 flag, except vk_return. Keypad Enter
// shares vk_return with the main Return key, so vk_return is reported as not extended.
bool is_extended_vk(std::uint16_t vk) {
  switch (vk) {
    case vk_rcontrol:
    case vk_rmenu:
    case vk_numlock:
    case vk_divide:
    case vk_lwin:
    case vk_rwin:
    case vk_apps:
    case vk_prior:
    case vk_next:
    case vk_end:
    case vk_home:
    case vk_left:
    case vk_up:
    case vk_right:
    case vk_down:
    case vk_insert:
    case vk_delete:
      return true;
    default:
      return false;
  }
}

}  // namespace os::sim
