#include "app/sim/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "os/keys.h"

namespace kestrune_sim {
namespace {

termios saved_mode;

constexpr int ctrl(char letter) {
  return letter - 'a' + 1;
}

// The rest of an escape sequence after "ESC [": the cursor and editing keys.
std::optional<std::uint16_t> sequence_key(const std::string& sequence) {
  if (sequence == "D")
    return os::vk_left;
  if (sequence == "C")
    return os::vk_right;
  if (sequence == "H" || sequence == "1~")
    return os::vk_home;
  if (sequence == "F" || sequence == "4~")
    return os::vk_end;
  if (sequence == "3~")
    return os::vk_delete;
  return std::nullopt;
}

}  // namespace

bool standard_input_is_terminal() {
  return isatty(STDIN_FILENO) == 1;
}

raw_terminal::raw_terminal() {
  if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) {
    return;
  }
  termios raw = saved_mode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

raw_terminal::~raw_terminal() {
  if (raw_) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

int raw_terminal::read_byte() {
  unsigned char byte = 0;
  return ::read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
}

std::optional<terminal_key> raw_terminal::read_key() {
  for (;;) {
    const int byte = read_byte();
    if (byte < 0) {
      return std::nullopt;
    }
    terminal_key key;
    if (byte == ctrl('q') || byte == ctrl('c') || byte == ctrl('d')) {
      key.kind = terminal_key::quit;
      return key;
    }
    if (byte == ctrl('a')) {
      key.kind = terminal_key::toggle_auto;
      return key;
    }
    if (byte == ctrl('u')) {
      key.kind = terminal_key::add_layout;
      return key;
    }
    key.kind = terminal_key::key;
    if (byte == 0x7F || byte == 0x08) {
      key.vk = os::vk_back;
      return key;
    }
    if (byte == '\r' || byte == '\n') {
      key.vk = os::vk_return;
      return key;
    }
    if (byte == '\t') {
      key.vk = os::vk_tab;
      return key;
    }
    if (byte == 0x1B) {
      if (read_byte() != '[') {
        continue;
      }
      std::string sequence;
      for (int next = read_byte(); next >= 0; next = read_byte()) {
        sequence += static_cast<char>(next);
        if ((next >= 'A' && next <= 'Z') || next == '~') {
          break;
        }
      }
      if (const auto vk = sequence_key(sequence)) {
        key.vk = *vk;
        return key;
      }
      continue;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      key.kind = terminal_key::text;
      key.text_typed = std::string(1, static_cast<char>(byte));
      return key;
    }
  }
}

void raw_terminal::show(const std::string& lines) {
  std::string out;
  for (int i = 0; i < shown_lines_; ++i) {
    out += "\r\033[2K\033[1A";
  }
  out += "\r\033[2K";
  out += lines;
  shown_lines_ = static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace kestrune_sim
