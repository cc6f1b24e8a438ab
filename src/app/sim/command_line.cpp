#include "app/sim/command_line.h"

#include "app/launch_mode.h"
#include "base/utf.h"

namespace kestrune_sim {

const char* const usage_text =
    "Usage: kestrune-sim [--pair X-Y] [--layout CODE] [--type TEXT] [--install | --remove]\n"
    "The program on a simulated Windows desktop with an editor window in front.\n"
    "\n"
    "  --pair X-Y     installs the layouts of the languages X and Y (en, ru, uk, be), Y's first; ru-en "
    "unless\n"
    "                 told\n"
    "  --layout CODE  the editor's layout at start, one of the pair's; en unless told\n"
    "  --type TEXT    types TEXT as the physical keys that give it on that layout, then prints the editor's\n"
    "                 text and the active layout. Without it, standard input that is not a terminal is "
    "typed\n"
    "                 so; a terminal gets an interactive session (keys read as a US keyboard's, Ctrl+Q "
    "quits)\n"
    "  --install, --remove\n"
    "                 the program's own start-up arguments, passed on to it\n"
    "  --help         prints this text\n";

namespace {

// The field an option with a value sets; none for another argument.
std::string* value_of_option(command_line& line, const std::string& option) {
  if (option == "--pair")
    return &line.pair;
  if (option == "--layout")
    return &line.start;
  if (option == "--type")
    return &line.text.emplace();
  return nullptr;
}

}  // namespace

command_line read_command_line(const std::vector<std::string>& arguments) {
  command_line line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::u16string program_argument = base::utf8_to_utf16(argument);
    if (argument == "--help") {
      line.help = true;
    } else if (parse_launch_mode({program_argument}) != launch_mode::normal) {
      line.program_arguments.push_back(program_argument);
    } else if (std::string* value = value_of_option(line, argument)) {
      if (i + 1 == arguments.size()) {
        line.error = argument + " needs a value";
        return line;
      }
      *value = arguments[++i];
    } else {
      line.error = (argument.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + argument;
      return line;
    }
  }
  return line;
}

}  // namespace kestrune_sim
