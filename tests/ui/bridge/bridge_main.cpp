// kestrune-ui-bridge: the whole program on the simulated desktop, its HTML engine windows relayed over
// standard input and output to a test that shows the real pages in a browser.
//
// Protocol: one JSON array per line, of null, true, false, integers and strings. A window is named by its
// number. The bridge writes:
//   ["window", window, address]        the program opened an engine window on the page at address
//   ["call", window, name, args...]    the program called the page function name (e.g. "API.set_version")
//   ["closed", window]                 the engine window is gone
// and answers each request, in order, after the lines above that the request caused:
//   ["view", window, name, args...]  the page calls view.<name>(args...), or asks the engine for a window
//                                    operation (move_window, set_shape, start_move, ...): ["result", value],
//                                    null when the call is not handled
//   ["frame", window]                what the window operations made of the engine window: ["frame", x, y,
//                                    width, height, shown, topmost, moves started, shape...], the shape's
//                                    x, y, width, height and radius when the page gave one; ["frame"] when
//                                    the window is gone
//   ["close", window]                the page closes its window: ["done"]
//   ["open", window, address]        the page asks to open an address: ["opened", addresses...], every
//                                    address the program has opened with the system's "open" action
//   ["tray_click"]                   a left click on the tray icon: ["done"]
//   ["setting"]                      the settings file as it now stands: ["setting", automatic switching,
//                                    SingleShift], SingleShift null when not stored
//   anything else                    ["error", what]
// The session ends at the end of input: the program is quit with its tray menu's exit command and the bridge
// exits with the program's exit code.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/json_prefs.h"
#include "app/quorzel_window.h"
#include "app/tray_icon.h"
#include "base/utf.h"
#include "json_line.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/processes.h"
#include "os/registry.h"
#include "os/sim/temp_folder.h"
#include "os/sim/world.h"
#include "os/window.h"

namespace {

using os::html::value;
namespace fs = std::filesystem;

void set_up_desktop(const fs::path& app_data) {
  auto& desktop = os::sim::desktop();
  desktop.reset();
  libkeyboard::sim::install_layouts({libkeyboard::sim::us_english, libkeyboard::sim::russian});
  const std::u16string toggle_key = u"Keyboard Layout\\Toggle";
  desktop.registry_create_key(os::hkey_current_user, toggle_key);
  desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Hotkey", u"1");
  desktop.set_app_data_folder(app_data.u16string());
  desktop.set_file_version(os::executable_path(32768), os::file_version_numbers{2020, 2, 20, 1});
  desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");
}

value text(const std::string& utf8) {
  return base::utf8_to_utf16(utf8);
}

value number(os::hwnd window) {
  return static_cast<std::int32_t>(window.value());
}

class session {
 public:
  explicit session(fs::path settings_file) : settings_file_(std::move(settings_file)) {}

  void run() {
    report_changes();
    std::string line;
    while (std::getline(std::cin, line)) {
      const auto request = bridge::parse_line(line);
      const auto answer = request ? serve(*request) : std::vector<value>{text("error"), text("not a line")};
      report_changes();
      write(answer);
    }
    quit();
  }

 private:
  static void write(const std::vector<value>& items) { std::cout << bridge::format_line(items) << std::endl; }

  static const std::u16string* text_at(const std::vector<value>& items, std::size_t index) {
    return index < items.size() ? std::get_if<std::u16string>(&items[index]) : nullptr;
  }

  static os::hwnd window_at(const std::vector<value>& items, std::size_t index) {
    const auto* id = index < items.size() ? std::get_if<std::int32_t>(&items[index]) : nullptr;
    return id ? os::hwnd{static_cast<std::uintptr_t>(*id)} : os::hwnd{};
  }

  std::vector<value> serve(const std::vector<value>& request) {
    auto& desktop = os::sim::desktop();
    const auto* command = text_at(request, 0);
    if (!command) {
      return {text("error"), text("no command")};
    }
    if (*command == u"view" && text_at(request, 2)) {
      const std::vector<value> arguments(request.begin() + 3, request.end());
      const auto result = desktop.html_script_call(window_at(request, 1),
                                                   base::utf16_to_utf8(*text_at(request, 2)), arguments);
      pump();
      std::vector<value> answer{text("result"), value{}};
      if (result) {
        answer[1] = *result;
      }
      return answer;
    }
    if (*command == u"close") {
      desktop.close_html_window(window_at(request, 1));
      pump();
      return {text("done")};
    }
    if (*command == u"open" && text_at(request, 2)) {
      desktop.html_open_address(window_at(request, 1), *text_at(request, 2));
      std::vector<value> answer{text("opened")};
      for (const auto& address : desktop.opened_addresses()) {
        answer.emplace_back(address);
      }
      return answer;
    }
    if (*command == u"frame") {
      return frame(window_at(request, 1));
    }
    if (*command == u"tray_click") {
      post_to_main_window(tray_message(), sysutil::windows::tray_icon::icon_id, os::wm_lbuttonup);
      return {text("done")};
    }
    if (*command == u"setting") {
      json_prefs stored(settings_file_);
      stored.load();
      return {text("setting"), stored.auto_enabled(),
              stored.has_singleshift_enabled() ? value{stored.singleshift_enabled()} : value{}};
    }
    return {text("error"), text("unknown request")};
  }

  static std::vector<value> frame(os::hwnd window) {
    const auto frame = os::sim::desktop().html_frame(window);
    if (!frame) {
      return {text("frame")};
    }
    std::vector<value> answer{text("frame"), frame->x,     frame->y,       frame->width,
                              frame->height, frame->shown, frame->topmost, frame->moves_started};
    answer.insert(answer.end(), frame->shape.begin(), frame->shape.end());
    return answer;
  }

  static std::uint32_t tray_message() { return os::register_window_message(u"WM_TRAYICON"); }

  static os::hwnd main_window() {
    const auto icons = os::sim::desktop().tray_icons();
    return icons.empty() ? os::hwnd{} : icons.front().window;
  }

  static void post_to_main_window(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    os::post_message(main_window(), message, wparam, lparam);
    pump();
  }

  static void pump() { os::pump_messages(); }

  // New windows, page function calls and closed windows since the last report.
  void report_changes() {
    auto& desktop = os::sim::desktop();
    const auto& windows = desktop.html_windows();
    for (; reported_windows_ < windows.size(); ++reported_windows_) {
      const auto& record = windows[reported_windows_];
      write({text("window"), number(record.window), record.address});
      open_.insert(record.window.value());
    }
    for (auto it = open_.begin(); it != open_.end();) {
      const os::hwnd window{*it};
      const auto calls = desktop.html_function_calls(window);
      auto& reported = reported_calls_[*it];
      for (; reported < calls.size(); ++reported) {
        std::vector<value> line{text("call"), number(window), text(calls[reported].name)};
        line.insert(line.end(), calls[reported].arguments.begin(), calls[reported].arguments.end());
        write(line);
      }
      if (!os::is_window(window)) {
        write({text("closed"), number(window)});
        it = open_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void quit() {
    const auto window = main_window();
    os::post_message(window, os::wm_command, QuorzelWindow::command_exit, 0);
    while (os::pump_messages() && os::is_window(window)) {
      os::sim::desktop().advance(50);
    }
  }

  fs::path settings_file_;
  std::size_t reported_windows_ = 0;
  std::set<std::uintptr_t> open_;
  std::map<std::uintptr_t, std::size_t> reported_calls_;
};

}  // namespace

int main() {
  int code = 1;
  {
    const os::sim::temp_folder folder("kestrune-ui-bridge-");
    set_up_desktop(folder.path());
    session bridge(folder.path() / "Quorzel" / "Kestrune" / "appconfig.json");
    code = app_main({}, [&] { bridge.run(); });
    os::sim::desktop().reset();
  }
  return code;
}
