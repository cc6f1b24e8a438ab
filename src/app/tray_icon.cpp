/*
 * Keeps one notification-area icon in step with its window: show_icon adds or modifies the record,
 * on_tray_message turns the callback into menu and click hooks, and the destructor deletes an
 * added icon.
 */
#include "app/tray_icon.h"

#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/window.h"

namespace sysutil::windows {

tray_icon::tray_icon() : message_id_(os::register_window_message(u"WM_TRAYICON")) {
  icon_data_.id = icon_id;
}

tray_icon::~tray_icon() {
  if (icon_added_) {
    os::delete_tray_icon(icon_data_.window, icon_data_.id);
  }
}

bool tray_icon::remove() {
  return icon_added_ && os::delete_tray_icon(icon_data_.window, icon_data_.id);
}

bool tray_icon::show_icon(os::hwnd window, os::hicon icon, const std::u16string& tip) {
  icon_data_.window = window;
  icon_data_.callback_message = message_id_;
  icon_data_.icon = icon;
  icon_data_.tip = tip;
  if (!icon_added_) {
    icon_added_ = os::add_tray_icon(icon_data_);
  } else {
    os::modify_tray_icon(icon_data_);
  }
  return icon_added_;
}

std::intptr_t tray_icon::on_tray_message(std::uintptr_t wparam, std::intptr_t lparam) {
  // Messages for another icon id are ignored.
  if (wparam != icon_data_.id) {
    return 0;
  }
  // The low word of lparam holds the mouse message.
  const auto mouse_message = static_cast<std::uint32_t>(lparam & 0xFFFF);
  if (mouse_message == os::wm_rbuttonup) {
    show_menu();
  } else if (mouse_message == os::wm_lbuttonup) {
    on_click();
  }
  return 0;
}

void tray_icon::show_menu() {
  const auto menu = load_menu();
  if (!menu) {
    return;
  }
  prepare_menu(menu);
  const auto at = os::cursor_position();
  // Making the window foreground before tracking and posting a null message afterwards is the
  // usual shell idiom, so the menu closes on a click elsewhere and opens again next time.
  os::set_foreground_window(icon_data_.window);
  os::track_popup_menu(menu, at.x, at.y, icon_data_.window);
  os::post_message(icon_data_.window, os::wm_null, 0, 0);
  os::destroy_menu(menu);
}

}  // namespace sysutil::windows
