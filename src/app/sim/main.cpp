#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_main.h"
#include "app/sim/command_line.h"
#include "app/sim/desktop_session.h"
#include "app/sim/terminal.h"
#include "base/utf.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/sim/temp_folder.h"

// kestrune-sim: the program on a simulated Windows desktop with an editor window in front, run as its
// command line (usage_text) tells. So `--layout en --type ghbdtn` types Russian on the wrong layout, and
// `--layout ru --type привет` on the right one; without text to type, the session is interactive: the user's
// keys, read as the keys of a US keyboard, go to the editor until Ctrl+Q.
namespace {

using namespace kestrune_sim;

void print_result() {
  std::cout << base::utf16_to_utf8(editor_text()) << "\n"
            << "layout: " << layout_description() << "\n";
}

void typed_session(const std::string& text, os::hkl keys_of) {
  wait_ms(600);
  type_text(text, keys_of);
  wait_ms(600);
  print_result();
  quit_through_tray_menu();
}

std::string status(const std::string& note, bool automatic) {
  return "editor   | " + base::utf16_to_utf8(editor_text_with_caret()) + "\n" + "layout   | " +
         layout_description() + "    tray: " + base::utf16_to_utf8(tray_text()) +
         "    automatic switching: " + (automatic ? "on" : "off") + "\n" + "         | " + note;
}

void interactive_session() {
  raw_terminal terminal;
  std::cout
      << "Kestrune on a simulated Windows desktop: type into the editor with your keyboard (read as the\n"
         "keys of a US keyboard). Ctrl+A: automatic switching on/off (tray menu)   Ctrl+U: add the\n"
         "Ukrainian layout   Ctrl+Q: quit (tray menu)\n\n";
  bool automatic = true;
  std::string note = "typing goes to the editor";
  wait_ms(600);
  terminal.show(status(note, automatic));
  while (const auto key = terminal.read_key()) {
    if (key->kind == terminal_key::quit) {
      break;
    }
    switch (key->kind) {
      case terminal_key::text:
        type_text(key->text_typed, libkeyboard::sim::us_english);
        break;
      case terminal_key::key:
        press_key(key->vk);
        break;
      case terminal_key::toggle_auto:
        automatic = toggle_automatic_switching();
        note =
            std::string("automatic switching turned ") + (automatic ? "on" : "off") + " from the tray menu";
        break;
      case terminal_key::add_layout:
        // One language pair is worked at a time: the one chosen stays while both its layouts are installed.
        note = add_ukrainian_layout()
                   ? "Ukrainian layout added; corrections keep to the pair chosen at the first key"
                   : "Ukrainian is installed already";
        break;
      case terminal_key::quit:
        break;
    }
    wait_ms(600);
    terminal.show(status(note, automatic));
  }
  quit_through_tray_menu();
}

std::optional<os::hkl> layout_or_complaint(const std::string& code) {
  const auto layout = layout_of_language(code);
  if (!layout)
    std::cerr << "kestrune-sim: no layout for the language " << code << " (en, ru, uk, be)\n";
  return layout;
}

}  // namespace

int main(int argc, char** argv) {
  const command_line line = read_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "kestrune-sim: " << line.error << " (kestrune-sim --help lists the options)\n";
    return 2;
  }
  if (line.help) {
    std::cout << usage_text;
    return 0;
  }
  const std::string& pair = line.pair;
  const std::string& start = line.start;
  std::optional<std::string> text = line.text;
  const std::size_t dash = pair.find('-');
  const auto first = layout_or_complaint(pair.substr(0, dash));
  const auto second = layout_or_complaint(dash == std::string::npos ? std::string() : pair.substr(dash + 1));
  const auto active = layout_or_complaint(start);
  if (!first || !second || !active)
    return 2;
  if (*active != *first && *active != *second) {
    std::cerr << "kestrune-sim: the layout " << start << " is not one of the pair " << pair << "\n";
    return 2;
  }
  if (!text && !standard_input_is_terminal()) {
    text = std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }

  // The desktop's files live in a folder of the session's own under TMPDIR; without one there is no session.
  std::optional<os::sim::temp_folder> folder;
  try {
    folder.emplace("kestrune-sim-");
  } catch (const std::system_error& error) {
    std::cerr << "kestrune-sim: " << error.what() << " (TMPDIR must name a folder that can be written to)\n";
    return 1;
  }
  set_up_desktop(folder->path().u16string(), {*second, *first}, *active);
  const int code = app_main(line.program_arguments, [&] {
    if (text) {
      typed_session(*text, *active);
    } else {
      interactive_session();
    }
  });
  return code;
}
