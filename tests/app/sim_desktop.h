#pragma once

#include <string>

#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/registry.h"
#include "os/sim/world.h"

// A fresh simulated desktop with US English and Russian installed, the switch hotkey set to `hotkey`, and an
// editor window of another program in front.
inline os::sim::app fresh_desktop(const std::u16string& hotkey = u"1") {
  auto& desktop = os::sim::desktop();
  desktop.reset();
  libkeyboard::sim::install_layouts({libkeyboard::sim::us_english, libkeyboard::sim::russian});
  const std::u16string toggle_key = u"Keyboard Layout\\Toggle";
  desktop.registry_create_key(os::hkey_current_user, toggle_key);
  desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Hotkey", hotkey);
  desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Language Hotkey", hotkey);
  return desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");
}

inline std::u16string toggle_hotkey_now() {
  return os::sim::desktop()
      .registry_get_string(os::hkey_current_user, u"Keyboard Layout\\Toggle", u"Hotkey")
      .value_or(u"(none)");
}

// The text of the program's tray icon; empty when it has none.
inline std::u16string tray_text() {
  const auto icons = os::sim::desktop().tray_icons();
  return icons.empty() ? std::u16string() : os::sim::desktop().icon_text(icons.front().icon);
}
