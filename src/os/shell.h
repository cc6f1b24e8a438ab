#pragma once

#include <cstdint>
#include <string>

#include "os/handles.h"

// The shell: the application-data folder, message boxes, the tray icon, popup menus and opening addresses.
namespace os {

// The user's application-data folder (SHGetFolderPathW, CSIDL_APPDATA, current); empty on failure.
std::u16string app_data_folder();

constexpr std::uint32_t mb_ok = 0x0;
// MessageBoxW with no owner; gives the button pressed, 0 on failure.
int message_box(const std::u16string& text, const std::u16string& caption, std::uint32_t style);

// The notification-area icon of a window (Shell_NotifyIconW with NIF_MESSAGE | NIF_ICON | NIF_TIP).
struct tray_icon_data {
  hwnd window;
  std::uint32_t id = 0;
  std::uint32_t callback_message = 0;
  hicon icon;
  std::u16string tip;
};
bool add_tray_icon(const tray_icon_data& data);
bool modify_tray_icon(const tray_icon_data& data);
bool delete_tray_icon(hwnd window, std::uint32_t id);

// Popup menus.
hmenu create_popup_menu();
bool append_menu_item(hmenu menu, std::uint32_t command, const std::u16string& text);
bool check_menu_item(hmenu menu, std::uint32_t command, bool checked);
// TrackPopupMenu with TPM_LEFTBUTTON at a screen point; the chosen command arrives later as wm_command.
bool track_popup_menu(hmenu menu, std::int32_t x, std::int32_t y, hwnd owner);
bool destroy_menu(hmenu menu);

struct point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// GetCursorPos; a zero point on failure.
point cursor_position();

// Opens an address with the user's default program (ShellExecuteW "open").
bool open_address(const std::u16string& address);

// OLE for the calling thread (OleInitialize, OleUninitialize), which the page engine's windows need.
bool initialize_ole();
void uninitialize_ole();

}  // namespace os
