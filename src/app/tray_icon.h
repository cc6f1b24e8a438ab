#pragma once

#include <cstdint>

#include "os/handles.h"
#include "os/shell.h"

namespace sysutil::windows {

// The notification-area icon of a window: its callback message, the icon's record and whether it was added.
class tray_icon {
 public:
  static constexpr std::uint32_t icon_id = 132;

  tray_icon();
  tray_icon(const tray_icon&) = delete;
  tray_icon& operator=(const tray_icon&) = delete;
  // Deletes the icon from the notification area when it was ever added.
  virtual ~tray_icon();

  // The handler of the icon's callback message: a right click opens the menu, a left click calls on_click.
  std::intptr_t on_tray_message(std::uintptr_t wparam, std::intptr_t lparam);
  // Deletes the icon when it was added; false when it never was or the shell refused.
  bool remove();

  std::uint32_t message_id() const { return message_id_; }
  bool icon_added() const { return icon_added_; }

 protected:
  // Sets the check marks of the popup menu before it is shown.
  virtual void prepare_menu(os::hmenu menu) = 0;
  virtual void on_click() = 0;
  // The menu shown on a right click, owned by the caller; null when it cannot be made.
  virtual os::hmenu load_menu() = 0;

  // Adds the icon the first time, modifies it afterwards; gives icon_added().
  bool show_icon(os::hwnd window, os::hicon icon, const std::u16string& tip);

 private:
  void show_menu();

  std::uint32_t message_id_ = 0;
  os::tray_icon_data icon_data_;
  bool icon_added_ = false;
};

}  // namespace sysutil::windows
