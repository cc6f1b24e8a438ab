#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The user's terminal while the interactive session runs: raw keys in, a few status lines out.
namespace kestrune_sim {

// What one key of the terminal means to the session.
struct terminal_key {
  enum kind_t { text, key, toggle_auto, add_layout, quit } kind = text;
  std::string text_typed;  // kind text: one character, UTF-8
  std::uint16_t vk = 0;    // kind key: a virtual key (Backspace, Enter, Tab, arrows, Home, End, Delete)
};

// Switches the terminal to raw input without echo for its lifetime.
class raw_terminal {
 public:
  raw_terminal();
  ~raw_terminal();
  raw_terminal(const raw_terminal&) = delete;
  raw_terminal& operator=(const raw_terminal&) = delete;

  // Blocks for the next key; empty at the end of input.
  std::optional<terminal_key> read_key();
  // Replaces the status lines written last with these.
  void show(const std::string& lines);

 private:
  int read_byte();

  bool raw_ = false;
  int shown_lines_ = 0;
};

bool standard_input_is_terminal();

}  // namespace kestrune_sim
