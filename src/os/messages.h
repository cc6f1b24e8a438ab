/*
 * Window message numbers as std::uint32_t constants, the type taken by the message parameters of
 * post_message, send_message and message_handler, so the Windows and simulated builds compare
 * against the same values. The constants carry no behaviour of their own; the simulated window
 * code, for instance, runs a window's handler with wm_create while creating it, and a -1 result
 * there fails the creation.
 */
#pragma once

#include <cstdint>

// Window message numbers with the values Windows uses.
namespace os {

constexpr std::uint32_t wm_null = 0x0000;
constexpr std::uint32_t wm_create = 0x0001;
constexpr std::uint32_t wm_destroy = 0x0002;
constexpr std::uint32_t wm_close = 0x0010;
constexpr std::uint32_t wm_queryendsession = 0x0011;
constexpr std::uint32_t wm_quit = 0x0012;
constexpr std::uint32_t wm_endsession = 0x0016;
constexpr std::uint32_t wm_keydown = 0x0100;
constexpr std::uint32_t wm_keyup = 0x0101;
constexpr std::uint32_t wm_char = 0x0102;
constexpr std::uint32_t wm_syskeydown = 0x0104;
constexpr std::uint32_t wm_syskeyup = 0x0105;
constexpr std::uint32_t wm_command = 0x0111;
constexpr std::uint32_t wm_timer = 0x0113;
constexpr std::uint32_t wm_mousemove = 0x0200;
constexpr std::uint32_t wm_lbuttondown = 0x0201;
constexpr std::uint32_t wm_lbuttonup = 0x0202;
constexpr std::uint32_t wm_lbuttondblclk = 0x0203;
constexpr std::uint32_t wm_rbuttondown = 0x0204;
constexpr std::uint32_t wm_rbuttonup = 0x0205;
constexpr std::uint32_t wm_mbuttondown = 0x0207;
constexpr std::uint32_t wm_mbuttonup = 0x0208;
constexpr std::uint32_t wm_mousewheel = 0x020A;
constexpr std::uint32_t wm_powerbroadcast = 0x0218;
constexpr std::uint32_t wm_clipboardupdate = 0x031D;
constexpr std::uint32_t wm_user = 0x0400;
constexpr std::uint32_t wm_app = 0x8000;

// A wparam value rather than a message number, hence std::uintptr_t, the type of wparam.
constexpr std::uintptr_t pbt_apmresumeautomatic = 0x12;

}  // namespace os
