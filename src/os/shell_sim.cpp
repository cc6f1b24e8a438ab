#include "os/shell.h"

#include "os/sim/state.h"

namespace os {
namespace {

// The shell keeps its own copy of an icon's picture, as Windows does, so the program may destroy its icon
// once it has handed it over.
tray_icon_data shell_copy(sim::state& s, const tray_icon_data& data) {
  tray_icon_data copy = data;
  const auto picture = s.icons.find(data.icon.value());
  if (picture != s.icons.end()) {
    copy.icon = hicon{s.new_id()};
    s.icons[copy.icon.value()] = picture->second;
  }
  return copy;
}

}  // namespace

std::u16string app_data_folder() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.app_data;
}

int message_box(const std::u16string& text, const std::u16string& caption, std::uint32_t style) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.message_boxes.push_back(sim::message_box_record{text, caption, style});
  return 1;
}

bool add_tray_icon(const tray_icon_data& data) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (s.tray_fails || !s.window(data.window)) {
    return false;
  }
  return s.tray_icons.emplace(std::make_pair(data.window.value(), data.id), shell_copy(s, data)).second;
}

bool modify_tray_icon(const tray_icon_data& data) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.tray_icons.find(std::make_pair(data.window.value(), data.id));
  if (s.tray_fails || it == s.tray_icons.end()) {
    return false;
  }
  it->second = shell_copy(s, data);
  return true;
}

bool delete_tray_icon(hwnd window, std::uint32_t id) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.tray_icons.erase(std::make_pair(window.value(), id)) != 0;
}

hmenu create_popup_menu() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  hmenu menu{s.new_id()};
  s.menus[menu.value()];
  return menu;
}

bool append_menu_item(hmenu menu, std::uint32_t command, const std::u16string& text) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.menus.find(menu.value());
  if (it == s.menus.end()) {
    return false;
  }
  it->second.push_back(sim::menu_item{command, text, false});
  return true;
}

bool check_menu_item(hmenu menu, std::uint32_t command, bool checked) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.menus.find(menu.value());
  if (it == s.menus.end()) {
    return false;
  }
  for (sim::menu_item& item : it->second) {
    if (item.command == command) {
      item.checked = checked;
      return true;
    }
  }
  return false;
}

bool track_popup_menu(hmenu menu, std::int32_t x, std::int32_t y, hwnd owner) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = s.menus.find(menu.value());
  if (it == s.menus.end() || !s.window(owner)) {
    return false;
  }
  s.tracked_menus.push_back(sim::tracked_menu{it->second, x, y, owner});
  return true;
}

bool destroy_menu(hmenu menu) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.menus.erase(menu.value()) != 0;
}

point cursor_position() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.cursor;
}

bool open_address(const std::u16string& address) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.opened_addresses.push_back(address);
  return true;
}

bool initialize_ole() {
  return true;
}

void uninitialize_ole() {}

}  // namespace os
