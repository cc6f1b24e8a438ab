#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrune_sim {

// What kestrune-sim's command line asks for.
struct command_line {
  std::string pair = "ru-en";
  std::string start = "en";
  std::optional<std::string> text;
  // The program's own arguments (--install, --remove), passed on to it.
  std::vector<std::u16string> program_arguments;
  bool help = false;
  // What is wrong with the command line; empty when nothing is.
  std::string error;
};

// Reads the arguments after the program path. An argument that is neither one of kestrune-sim's options nor
// one of the program's own, or an option without its value, is an error.
command_line read_command_line(const std::vector<std::string>& arguments);

// The text --help prints.
extern const char* const usage_text;

}  // namespace kestrune_sim
