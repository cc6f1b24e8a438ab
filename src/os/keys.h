#pragma once

#include <cstdint>

// Virtual-key codes and keyboard flags with the numeric values Windows uses, so that portable code never
// needs a Windows header. Letter and digit keys are their upper-case ASCII codes ('A', '0').
namespace os {

constexpr std::uint16_t vk_lbutton = 0x01;
constexpr std::uint16_t vk_back = 0x08;
constexpr std::uint16_t vk_tab = 0x09;
constexpr std::uint16_t vk_return = 0x0D;
constexpr std::uint16_t vk_shift = 0x10;
constexpr std::uint16_t vk_control = 0x11;
constexpr std::uint16_t vk_menu = 0x12;
constexpr std::uint16_t vk_pause = 0x13;
constexpr std::uint16_t vk_capital = 0x14;
constexpr std::uint16_t vk_escape = 0x1B;
constexpr std::uint16_t vk_space = 0x20;
constexpr std::uint16_t vk_prior = 0x21;
constexpr std::uint16_t vk_next = 0x22;
constexpr std::uint16_t vk_end = 0x23;
constexpr std::uint16_t vk_home = 0x24;
constexpr std::uint16_t vk_left = 0x25;
constexpr std::uint16_t vk_up = 0x26;
constexpr std::uint16_t vk_right = 0x27;
constexpr std::uint16_t vk_down = 0x28;
constexpr std::uint16_t vk_insert = 0x2D;
constexpr std::uint16_t vk_delete = 0x2E;
constexpr std::uint16_t vk_lwin = 0x5B;
constexpr std::uint16_t vk_rwin = 0x5C;
constexpr std::uint16_t vk_apps = 0x5D;
constexpr std::uint16_t vk_numpad0 = 0x60;
constexpr std::uint16_t vk_numpad9 = 0x69;
constexpr std::uint16_t vk_multiply = 0x6A;
constexpr std::uint16_t vk_add = 0x6B;
constexpr std::uint16_t vk_separator = 0x6C;
constexpr std::uint16_t vk_subtract = 0x6D;
constexpr std::uint16_t vk_decimal = 0x6E;
constexpr std::uint16_t vk_divide = 0x6F;
constexpr std::uint16_t vk_f1 = 0x70;
constexpr std::uint16_t vk_f12 = 0x7B;
constexpr std::uint16_t vk_numlock = 0x90;
constexpr std::uint16_t vk_scroll = 0x91;
constexpr std::uint16_t vk_lshift = 0xA0;
constexpr std::uint16_t vk_rshift = 0xA1;
constexpr std::uint16_t vk_lcontrol = 0xA2;
constexpr std::uint16_t vk_rcontrol = 0xA3;
constexpr std::uint16_t vk_lmenu = 0xA4;
constexpr std::uint16_t vk_rmenu = 0xA5;
constexpr std::uint16_t vk_oem_1 = 0xBA;       // ;: on the US layout
constexpr std::uint16_t vk_oem_plus = 0xBB;    // =+
constexpr std::uint16_t vk_oem_comma = 0xBC;   // ,<
constexpr std::uint16_t vk_oem_minus = 0xBD;   // -_
constexpr std::uint16_t vk_oem_period = 0xBE;  // .>
constexpr std::uint16_t vk_oem_2 = 0xBF;       // /?
constexpr std::uint16_t vk_oem_3 = 0xC0;       // `~ (the grave accent key)
constexpr std::uint16_t vk_oem_4 = 0xDB;       // [{
constexpr std::uint16_t vk_oem_5 = 0xDC;       // \|
constexpr std::uint16_t vk_oem_6 = 0xDD;       // ]}
constexpr std::uint16_t vk_oem_7 = 0xDE;       // '"
constexpr std::uint16_t vk_oem_102 = 0xE2;     // the extra key beside left Shift on 102-key keyboards
constexpr std::uint16_t vk_packet = 0xE7;      // a Unicode key event; the character travels as the scan code

// Flags of a low-level keyboard hook record.
constexpr std::uint32_t llkhf_extended = 0x01;
constexpr std::uint32_t llkhf_lower_il_injected = 0x02;
constexpr std::uint32_t llkhf_injected = 0x10;
constexpr std::uint32_t llkhf_altdown = 0x20;
constexpr std::uint32_t llkhf_up = 0x80;

// Flags of a keyboard input record given to send_input.
constexpr std::uint32_t keyeventf_extendedkey = 0x1;
constexpr std::uint32_t keyeventf_keyup = 0x2;
constexpr std::uint32_t keyeventf_unicode = 0x4;
constexpr std::uint32_t keyeventf_scancode = 0x8;

// Translation kinds of map_virtual_key.
constexpr std::uint32_t mapvk_vk_to_vsc = 0;
constexpr std::uint32_t mapvk_vsc_to_vk = 1;
constexpr std::uint32_t mapvk_vk_to_char = 2;
constexpr std::uint32_t mapvk_vsc_to_vk_ex = 3;

}  // namespace os
