#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "os/handles.h"

// Windows of the program itself: creation with a message handler, messages sent to them, destruction.
namespace os {

constexpr std::uint32_t ws_overlappedwindow = 0x00CF0000;
constexpr std::uint32_t ws_child = 0x40000000;
constexpr std::uint32_t ws_visible = 0x10000000;
constexpr std::uint32_t ws_clipsiblings = 0x04000000;
constexpr std::uint32_t ws_clipchildren = 0x02000000;
constexpr std::uint32_t ws_ex_appwindow = 0x00040000;
constexpr std::uint32_t ws_ex_windowedge = 0x00000100;
constexpr std::int32_t cw_usedefault = static_cast<std::int32_t>(0x80000000u);

// Handles one message of a window: a result when handled, empty to leave the message to the default window
// procedure (which destroys the window on wm_close).
using message_handler = std::function<std::optional<
    std::intptr_t>(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)>;

struct window_options {
  std::u16string class_name;  // registered on first use, with class_style
  std::uint32_t class_style = 0;
  std::u16string title;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  hwnd parent;
  std::int32_t x = cw_usedefault;
  std::int32_t y = cw_usedefault;
  std::int32_t width = cw_usedefault;
  std::int32_t height = cw_usedefault;
};

// Creates a window of the calling thread (CreateWindowExW). The handler receives wm_create inside this call
// and every later message until and including wm_destroy. A wm_create result of -1 fails the creation. Null
// on failure.
hwnd create_window(const window_options& options, message_handler handler);
bool destroy_window(hwnd window);
// Calls the window's handler at once (SendMessageW); 0 for a window that does not exist.
std::intptr_t send_message(hwnd window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
// A message number unique for the name within the session (RegisterWindowMessageW); 0 on failure.
std::uint32_t register_window_message(const std::u16string& name);

constexpr int sw_shownormal = 1;
// ShowWindow with a show command; true when the window was visible before.
bool show_window(hwnd window, int command);
// BringWindowToTop.
bool bring_window_to_top(hwnd window);

}  // namespace os
