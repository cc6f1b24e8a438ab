#include "through_program.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "app/app_main.h"
#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/registry.h"
#include "os/sim/temp_folder.h"
#include "os/sim/world.h"

namespace {

namespace ks = libkeyboard::sim;

constexpr std::uint16_t space_scan = 0x39;
constexpr std::uint16_t left_shift_scan = 0x2A;
// The editor is emptied when its text grows past this, so that reading it stays cheap.
constexpr std::size_t longest_field = 4000;

os::hkl layout_of(const std::string& language) {
  static const std::map<std::string, os::hkl> layouts{
      {"en", ks::us_english}, {"ru", ks::russian}, {"uk", ks::ukrainian}, {"be", ks::belarusian}};
  const auto found = layouts.find(language);
  if (found == layouts.end())
    throw std::runtime_error("no simulated layout for the language " + language);
  return found->second;
}

bool ends_with(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class session {
 public:
  session(os::hkl own, os::hkl other, const os::sim::app& editor)
      : own_(own), other_(other), editor_(editor), desktop_(os::sim::desktop()) {}

  // Types the word and a space with `active` the editor's layout; gives the text and the layout after it.
  std::pair<std::u16string, os::hkl> type(const libkeyboard::keystrokes& keys, os::hkl active) {
    if (desktop_.text(editor_.window).size() > longest_field)
      desktop_.set_field(editor_.window, u"");
    desktop_.set_thread_layout(editor_.thread, active);
    for (const auto& key : keys) {
      const bool shift = (key.modifiers & libkeyboard::kbdshift) != 0;
      if (shift)
        desktop_.scan_key(left_shift_scan, false, false);
      desktop_.scan_key(static_cast<std::uint16_t>(key.code), false, false);
      desktop_.scan_key(static_cast<std::uint16_t>(key.code), false, true);
      if (shift)
        desktop_.scan_key(left_shift_scan, false, true);
      desktop_.advance(30);
    }
    desktop_.scan_key(space_scan, false, false);
    desktop_.scan_key(space_scan, false, true);
    desktop_.advance(30);
    return {desktop_.text(editor_.window), desktop_.thread_layout(editor_.thread)};
  }

  os::hkl own() const { return own_; }
  os::hkl other() const { return other_; }

 private:
  os::hkl own_;
  os::hkl other_;
  os::sim::app editor_;
  os::sim::world& desktop_;
};

// A fresh desktop with the pair's two layouts, the Alt+Shift hotkey, a data folder and an editor in front.
os::sim::app set_up_desktop(os::hkl first, os::hkl second, const std::filesystem::path& data) {
  auto& desktop = os::sim::desktop();
  desktop.reset();
  ks::install_layouts({first, second});
  ks::wait_for_layout_service();
  ks::set_switch_hotkey(u"1");
  std::filesystem::create_directories(data / "Quorzel" / "Kestrune");
  std::ofstream(data / "Quorzel" / "Kestrune" / "appconfig.json")
      << R"({"auto":{"enabled":"true"},"singleshift":{"enabled":"false"}})";
  desktop.set_app_data_folder(data.u16string());
  return desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");
}

}  // namespace

program_counts type_through_program(const std::vector<libkeyboard::keystrokes>& words,
                                    const std::vector<std::u16string>& texts,
                                    const std::string& lang,
                                    const std::string& other) {
  const os::sim::temp_folder scratch("kestrune-accuracy-program-");
  const std::filesystem::path& data = scratch.path();
  const os::hkl own_layout = layout_of(lang);
  const os::hkl other_layout = layout_of(other);
  const os::sim::app editor = set_up_desktop(own_layout, other_layout, data);
  const auto other_source = libkeyboard::get_input_source(other_layout);

  program_counts counts;
  session typing(own_layout, other_layout, editor);
  app_main({}, [&] {
    os::sim::desktop().advance(600);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::u16string meant = texts[i] + u" ";
      const std::u16string mistyped = other_source->text_for_scans(words[i]) + u" ";
      const auto [wrong_text, wrong_layout] = typing.type(words[i], typing.other());
      if (ends_with(wrong_text, meant))
        ++counts.corrected;
      else if (wrong_layout == typing.other() && ends_with(wrong_text, mistyped))
        ++counts.undecided;
      const auto [right_text, right_layout] = typing.type(words[i], typing.own());
      if (right_layout != typing.own() || !ends_with(right_text, meant))
        ++counts.wrongly;
    }
  });
  return counts;
}
