#include "os/shell.h"

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "os/win_conversions_win.h"

namespace os {
namespace {

bool notify_icon(DWORD command, const tray_icon_data& data) {
  NOTIFYICONDATAW native{};
  native.cbSize = sizeof(native);
  native.hWnd = win::native(data.window);
  native.uID = data.id;
  native.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  native.uCallbackMessage = data.callback_message;
  native.hIcon = win::native(data.icon);
  // The tip is cut to what the record holds, keeping its terminating zero.
  const std::size_t tip_length = std::min(data.tip.size(), std::size(native.szTip) - 1);
  std::copy_n(data.tip.begin(), tip_length, native.szTip);
  native.szTip[tip_length] = 0;
  return Shell_NotifyIconW(command, &native) != FALSE;
}

}  // namespace

std::u16string app_data_folder() {
  // Zeroed, so that a success that writes no path gives an empty one.
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  path[MAX_PATH - 1] = 0;
  return win::u16(std::wstring(path));
}

int message_box(const std::u16string& text, const std::u16string& caption, std::uint32_t style) {
  return MessageBoxW(nullptr, win::wide(text).c_str(), win::wide(caption).c_str(), style);
}

bool add_tray_icon(const tray_icon_data& data) {
  return notify_icon(NIM_ADD, data);
}

bool modify_tray_icon(const tray_icon_data& data) {
  return notify_icon(NIM_MODIFY, data);
}

bool delete_tray_icon(hwnd window, std::uint32_t id) {
  NOTIFYICONDATAW native{};
  native.cbSize = sizeof(native);
  native.hWnd = win::native(window);
  native.uID = id;
  return Shell_NotifyIconW(NIM_DELETE, &native) != FALSE;
}

hmenu create_popup_menu() {
  return win::from_native<hmenu>(CreatePopupMenu());
}

bool append_menu_item(hmenu menu, std::uint32_t command, const std::u16string& text) {
  return AppendMenuW(win::native(menu), MF_STRING, command, win::wide(text).c_str()) != FALSE;
}

bool check_menu_item(hmenu menu, std::uint32_t command, bool checked) {
  const DWORD previous =
      CheckMenuItem(win::native(menu), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  return previous != static_cast<DWORD>(-1);
}

bool track_popup_menu(hmenu menu, std::int32_t x, std::int32_t y, hwnd owner) {
  return TrackPopupMenu(win::native(menu), TPM_LEFTBUTTON, x, y, 0, win::native(owner), nullptr) != FALSE;
}

bool destroy_menu(hmenu menu) {
  return DestroyMenu(win::native(menu)) != FALSE;
}

point cursor_position() {
  POINT p;
  if (!GetCursorPos(&p)) {
    return {};
  }
  return point{p.x, p.y};
}

bool open_address(const std::u16string& address) {
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, L"open", win::wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

bool initialize_ole() {
  return SUCCEEDED(OleInitialize(nullptr));
}

void uninitialize_ole() {
  OleUninitialize();
}

}  // namespace os
