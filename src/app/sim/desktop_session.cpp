#include "app/sim/desktop_session.h"

#include <algorithm>
#include <map>

#include "app/quorzel_window.h"
#include "base/utf.h"
#include "keyboard/input_source.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/registry.h"
#include "os/sim/world.h"
#include "os/window.h"

namespace kestrune_sim {
namespace {

constexpr std::uint32_t key_pause_ms = 60;

constexpr std::uint16_t left_shift_scan = 0x2A;

std::vector<os::hkl> installed;
os::sim::app editor;

std::string language_name(os::hkl layout) {
  static const std::map<std::uint16_t, std::string> names = {
      {0x0409, "English (US)"}, {0x0419, "Russian"}, {0x0422, "Ukrainian"},
      {0x0423, "Belarusian"},   {0x0407, "German"},
  };
  const auto found = names.find(static_cast<std::uint16_t>(layout.value() & 0xFFFF));
  return found == names.end() ? "another layout" : found->second;
}

os::hwnd main_window() {
  const auto icons = os::sim::desktop().tray_icons();
  return icons.empty() ? os::hwnd{} : icons.front().window;
}

void pump() {
  os::pump_messages();
}

// The tray menu brings the program's own window to the front; afterwards the user clicks into the editor
// again.
void back_to_editor() {
  os::sim::desktop().set_foreground(editor.window);
  os::sim::desktop().advance(key_pause_ms);
}

}  // namespace

void set_up_desktop(const std::u16string& data_folder, const std::vector<os::hkl>& layouts, os::hkl active) {
  auto& desktop = os::sim::desktop();
  desktop.reset();
  installed = layouts;
  libkeyboard::sim::install_layouts(installed);
  libkeyboard::sim::wait_for_layout_service();
  libkeyboard::sim::set_switch_hotkey(u"1");
  desktop.set_app_data_folder(data_folder);
  editor = desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");
  desktop.set_thread_layout(editor.thread, active);
}

std::optional<os::hkl> layout_of_language(const std::string& code) {
  static const std::map<std::string, os::hkl> layouts{{"en", libkeyboard::sim::us_english},
                                                      {"ru", libkeyboard::sim::russian},
                                                      {"uk", libkeyboard::sim::ukrainian},
                                                      {"be", libkeyboard::sim::belarusian}};
  const auto found = layouts.find(code);
  return found == layouts.end() ? std::nullopt : std::optional<os::hkl>(found->second);
}

void type_text(const std::string& utf8, os::hkl keys_of) {
  auto& desktop = os::sim::desktop();
  const auto source = libkeyboard::get_input_source(keys_of);
  for (const char16_t c : base::utf8_to_utf16(utf8)) {
    const auto vk = source->vk_for_char(c);
    const auto scan = vk ? source->scan_for_vk(*vk) : std::nullopt;
    if (c == u'\n' || c == u'\r') {
      desktop.press(os::vk_return);
    } else if (c == u'\t') {
      desktop.press(os::vk_tab);
    } else if (scan && (scan->modifiers & ~libkeyboard::kbdshift) == 0 && !source->is_dead_key(*vk)) {
      const bool shift = scan->modifiers != 0;
      if (shift)
        desktop.scan_key(left_shift_scan, false, false);
      desktop.scan_key(static_cast<std::uint16_t>(scan->code), false, false);
      desktop.scan_key(static_cast<std::uint16_t>(scan->code), false, true);
      if (shift)
        desktop.scan_key(left_shift_scan, false, true);
    } else {
      continue;
    }
    desktop.advance(key_pause_ms);
  }
}

void press_key(std::uint16_t vk) {
  os::sim::desktop().press(vk);
  os::sim::desktop().advance(key_pause_ms);
}

void wait_ms(std::uint32_t ms) {
  os::sim::desktop().advance(ms);
}

std::u16string editor_text() {
  return os::sim::desktop().text(editor.window);
}

std::u16string editor_text_with_caret() {
  const auto field = os::sim::desktop().field(editor.window);
  return field.text.substr(0, field.caret) + u"▏" + field.text.substr(field.caret);
}

std::string layout_description() {
  const auto layout = os::sim::desktop().thread_layout(editor.thread);
  const auto source = libkeyboard::get_input_source(layout);
  return language_name(layout) + " (" + (source ? source->language() : std::string("?")) + ")";
}

std::u16string tray_text() {
  const auto icons = os::sim::desktop().tray_icons();
  return icons.empty() ? std::u16string() : os::sim::desktop().icon_text(icons.front().icon);
}

bool toggle_automatic_switching() {
  const auto window = main_window();
  const auto tray_message = os::register_window_message(u"WM_TRAYICON");
  os::post_message(window, tray_message, sysutil::windows::tray_icon::icon_id, os::wm_rbuttonup);
  pump();
  bool was_on = false;
  const auto& menus = os::sim::desktop().tracked_menus();
  if (!menus.empty()) {
    for (const auto& item : menus.back().items) {
      if (item.command == QuorzelWindow::command_toggle_auto) {
        was_on = item.checked;
      }
    }
  }
  os::post_message(window, os::wm_command, QuorzelWindow::command_toggle_auto, 0);
  pump();
  back_to_editor();
  return !was_on;
}

void quit_through_tray_menu() {
  const auto window = main_window();
  const auto tray_message = os::register_window_message(u"WM_TRAYICON");
  os::post_message(window, tray_message, sysutil::windows::tray_icon::icon_id, os::wm_rbuttonup);
  pump();
  os::post_message(window, os::wm_command, QuorzelWindow::command_exit, 0);
  while (os::pump_messages() && os::is_window(window)) {
    os::sim::desktop().advance(key_pause_ms);
  }
}

bool add_ukrainian_layout() {
  if (std::find(installed.begin(), installed.end(), libkeyboard::sim::ukrainian) != installed.end()) {
    return false;
  }
  auto& desktop = os::sim::desktop();
  const auto editor_layout = desktop.thread_layout(editor.thread);
  installed.push_back(libkeyboard::sim::ukrainian);
  libkeyboard::sim::install_layouts(installed);
  desktop.set_thread_layout(editor.thread, editor_layout);
  desktop.advance(key_pause_ms);
  return true;
}

}  // namespace kestrune_sim
