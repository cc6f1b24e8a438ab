#pragma once

#include <chrono>
#include <string>
#include <thread>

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

// The layout service outlives the desktops of earlier tests in the process: it is asked to reread the
// installed layouts and given real time for its watcher thread to do so.
inline void wait_for_layout_service(std::size_t layouts = 2) {
  get_layout_service()->refresh();
  for (int i = 0; i < 2000 && get_layout_service()->get_layouts().size() != layouts; ++i) {
    os::sim::desktop().advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
