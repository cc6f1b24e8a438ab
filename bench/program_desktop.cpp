/*
 * Drives the process's one simulated desktop for the typing benchmarks: the constructor resets it
 * and sets it up with the layouts, a settings file and an editor; run starts the program and calls
 * the typing inside it; the other methods act on the editor's window and thread as a user would. A
 * typing pace set for the whole process changes how type presses keys.
 */
#include "program_desktop.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "app/app_main.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/keys.h"
#include "os/messages.h"

namespace {

namespace ks = libkeyboard::sim;

constexpr std::uint16_t left_shift_scan = 0x2A;
constexpr std::uint32_t key_pause_ms = 30;

// Empty until set_typing_pace is called; read by every type call of every desktop in the process.
std::optional<os::sim::typing_pace> typing_pace;

std::vector<os::sim::typed_key> typed_keys(const libkeyboard::keystrokes& keys) {
  std::vector<os::sim::typed_key> typed;
  for (const auto& key : keys)
    typed.push_back({static_cast<std::uint16_t>(key.code), (key.modifiers & libkeyboard::kbdshift) != 0});
  return typed;
}

// The pace's seed mixed with the keys (FNV-1a).
std::uint32_t seed_for(std::uint32_t seed, const libkeyboard::keystrokes& keys) {
  // Starts from the FNV-1a offset basis mixed with the seed and takes each key's code with its
  // modifiers shifted above bit 16, so a shifted key and its plain one give different seeds.
  std::uint32_t hash = 2166136261u ^ seed;
  for (const auto& key : keys)
    hash = (hash ^ (key.code | (key.modifiers << 16))) * 16777619u;
  return hash;
}

}  // namespace

void set_typing_pace(std::optional<os::sim::typing_pace> pace) {
  typing_pace = pace;
}

program_desktop::program_desktop(os::hkl first, os::hkl second) : data_("kestrune-bench-") {
  auto& desktop = os::sim::desktop();
  // The desktop is shared by the whole process, so reset clears what an earlier program_desktop
  // left; the layout service must take up both layouts before anything is typed, or construction
  // throws.
  desktop.reset();
  ks::install_layouts({first, second});
  if (!ks::wait_for_layout_service())
    throw std::runtime_error("the layout service did not take up the installed layouts");
  ks::set_switch_hotkey(u"1");
  std::filesystem::create_directories(data_.path() / "Quorzel" / "Kestrune");
  // The settings are written into the data folder before the desktop is pointed at it and before
  // run starts the program.
  std::ofstream(data_.path() / "Quorzel" / "Kestrune" / "appconfig.json")
      << R"({"auto":{"enabled":"true"},"singleshift":{"enabled":"false"}})";
  desktop.set_app_data_folder(data_.path().u16string());
  editor_ = desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");
}

void program_desktop::run(const std::function<void()>& typing) {
  app_main({}, [&] {
    // 600 ms of virtual time for start-up before the first key.
    wait(600);
    typing();
  });
}

void program_desktop::type(const libkeyboard::keystrokes& keys) {
  auto& desktop = os::sim::desktop();
  if (typing_pace) {
    os::sim::typing_pace pace = *typing_pace;
    // Each call's pace seed depends only on the set seed and these keys.
    pace.seed = seed_for(pace.seed, keys);
    os::sim::type_keys(desktop, typed_keys(keys), pace);
    return;
  }
  for (const auto& key : keys) {
    const bool shift = (key.modifiers & libkeyboard::kbdshift) != 0;
    if (shift)
      desktop.scan_key(left_shift_scan, false, false);
    desktop.scan_key(static_cast<std::uint16_t>(key.code), false, false);
    desktop.scan_key(static_cast<std::uint16_t>(key.code), false, true);
    if (shift)
      desktop.scan_key(left_shift_scan, false, true);
    desktop.advance(key_pause_ms);
  }
}

void program_desktop::start_over(os::hkl active) {
  auto& desktop = os::sim::desktop();
  desktop.set_field(editor_.window, u"");
  desktop.mouse(os::wm_lbuttondown, 10, 10);
  desktop.mouse(os::wm_lbuttonup, 10, 10);
  set_layout(active);
  desktop.advance(key_pause_ms);
}

void program_desktop::press_switch_hotkey() {
  auto& desktop = os::sim::desktop();
  desktop.key_down(os::vk_lmenu);
  desktop.key_down(os::vk_lshift);
  desktop.key_up(os::vk_lshift);
  desktop.key_up(os::vk_lmenu);
  desktop.advance(key_pause_ms);
}

void program_desktop::set_layout(os::hkl active) {
  os::sim::desktop().set_thread_layout(editor_.thread, active);
}

void program_desktop::wait(std::uint32_t ms) {
  os::sim::desktop().advance(ms);
}

std::u16string program_desktop::text() const {
  return os::sim::desktop().text(editor_.window);
}

os::hkl program_desktop::layout() const {
  return os::sim::desktop().thread_layout(editor_.thread);
}

os::hkl layout_of(const std::string& language) {
  static const std::map<std::string, os::hkl> layouts{
      {"en", ks::us_english}, {"ru", ks::russian}, {"uk", ks::ukrainian}, {"be", ks::belarusian}};
  const auto found = layouts.find(language);
  if (found == layouts.end())
    throw std::runtime_error("no simulated layout for the language " + language);
  return found->second;
}
