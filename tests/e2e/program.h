#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/app_main.h"
#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/keys.h"
#include "os/messages.h"
#include "os/registry.h"
#include "os/sim/temp_folder.h"
#include "os/sim/world.h"

namespace e2e {

namespace ks = libkeyboard::sim;

// Which of the US and the Russian layouts the desktop had installed first: the program must not depend on it.
enum class installed_first { us, russian };

inline void PrintTo(installed_first first, std::ostream* out) {
  *out << (first == installed_first::us ? "US installed first" : "Cyrillic installed first");
}

// The whole program on a fresh simulated desktop, with the model built beside the test and our layout
// modules: start-up, the scenario as the program's message loop, shutdown. An editor is in front; the system
// switches layouts with Left Alt + Shift.
class program : public ::testing::Test {
 protected:
  struct settings {
    bool automatic = true;
    bool singleshift = true;
  };

  void SetUp() override {
    desktop.reset();
    ks::install_layouts({ks::us_english, ks::russian});
    ASSERT_TRUE(ks::wait_for_layout_service());
    ks::set_switch_hotkey(u"1");
    scratch.emplace("kestrune-e2e-");
    app_data = scratch->path();
    std::filesystem::create_directories(app_data / "Quorzel" / "Kestrune");
    desktop.set_app_data_folder(app_data.u16string());
    editor = desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");
  }

  void TearDown() override { scratch.reset(); }

  // Runs the program with the settings; the scenario runs once start-up has settled. At its end no key or
  // modifier may be left down.
  void run(const settings& chosen, const std::function<void()>& scenario) {
    const auto flag = [](bool on) { return on ? "\"true\"" : "\"false\""; };
    std::ofstream(app_data / "Quorzel" / "Kestrune" / "appconfig.json", std::ios::trunc)
        << "{\"auto\":{\"enabled\":" << flag(chosen.automatic)
        << "},\"singleshift\":{\"enabled\":" << flag(chosen.singleshift) << "}}";
    const int code = app_main({}, [&] {
      desktop.advance(600);
      scenario();
      desktop.advance(1000);
      for (std::uint16_t vk = 1; vk < 255; ++vk)
        EXPECT_FALSE(desktop.key_down_now(vk)) << "key " << vk << " is left down";
    });
    EXPECT_EQ(code, 0);
  }

  // Installs the US and the Russian layouts in that order, which is also the language order; the editor types
  // in the US layout.
  void install_us_and_russian(installed_first first) { install_us_and(ks::russian, first); }
  // The same with another Cyrillic layout beside the US one.
  void install_us_and(os::hkl cyrillic, installed_first first) {
    if (first == installed_first::us)
      ks::install_layouts({ks::us_english, cyrillic});
    else
      ks::install_layouts({cyrillic, ks::us_english});
    ASSERT_TRUE(ks::wait_for_layout_service());
    desktop.set_thread_layout(editor.thread, ks::us_english);
  }

  // A quiet moment, so that a Shift press can begin a tap, then the taps of the key.
  void tap(std::uint16_t vk) {
    desktop.advance(200);
    desktop.press(vk);
    desktop.advance(400);
  }
  void double_tap(std::uint16_t vk) {
    desktop.advance(200);
    desktop.press(vk);
    desktop.advance(50);
    desktop.press(vk);
    desktop.advance(500);
  }

  // A left click in the editor, which may put the caret anywhere.
  void click_in_editor() {
    desktop.mouse(os::wm_lbuttondown, 10, 10);
    desktop.mouse(os::wm_lbuttonup, 10, 10);
  }

  std::u16string text() const { return desktop.text(editor.window); }
  os::hkl layout() const { return desktop.thread_layout(editor.thread); }

  os::sim::world& desktop = os::sim::desktop();
  std::optional<os::sim::temp_folder> scratch;
  std::filesystem::path app_data;
  os::sim::app editor;
};

}  // namespace e2e
