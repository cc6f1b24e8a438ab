/*
 * Maps key names to one-byte virtual-key codes. A fixed table is extended in code with digits,
 * letters, numpad digits and F1 to F24. vk_by_name looks a name up in that map first. It then
 * accepts a literal of the form 0xH or 0xHH. Anything else gives nullopt. The map is built once,
 * on the first call.
 */
#include <unordered_map>

#include "layout_description.h"

namespace layouts {

namespace {

std::unordered_map<std::string, std::uint8_t> make_names() {
  std::unordered_map<std::string, std::uint8_t> names = {
      {"BACK", 0x08},
      {"TAB", 0x09},
      {"CLEAR", 0x0C},
      {"RETURN", 0x0D},
      {"SHIFT", 0x10},
      {"CONTROL", 0x11},
      {"MENU", 0x12},
      {"PAUSE", 0x13},
      {"CAPITAL", 0x14},
      {"ESCAPE", 0x1B},
      {"SPACE", 0x20},
      {"PRIOR", 0x21},
      {"NEXT", 0x22},
      {"END", 0x23},
      {"HOME", 0x24},
      {"LEFT", 0x25},
      {"UP", 0x26},
      {"RIGHT", 0x27},
      {"DOWN", 0x28},
      {"SNAPSHOT", 0x2C},
      {"INSERT", 0x2D},
      {"DELETE", 0x2E},
      {"HELP", 0x2F},
      {"LWIN", 0x5B},
      {"RWIN", 0x5C},
      {"APPS", 0x5D},
      {"SLEEP", 0x5F},
      {"MULTIPLY", 0x6A},
      {"ADD", 0x6B},
      {"SEPARATOR", 0x6C},
      {"SUBTRACT", 0x6D},
      {"DECIMAL", 0x6E},
      {"DIVIDE", 0x6F},
      {"NUMLOCK", 0x90},
      {"SCROLL", 0x91},
      {"LSHIFT", 0xA0},
      {"RSHIFT", 0xA1},
      {"LCONTROL", 0xA2},
      {"RCONTROL", 0xA3},
      {"LMENU", 0xA4},
      {"RMENU", 0xA5},
      {"BROWSER_BACK", 0xA6},
      {"BROWSER_FORWARD", 0xA7},
      {"BROWSER_REFRESH", 0xA8},
      {"BROWSER_STOP", 0xA9},
      {"BROWSER_SEARCH", 0xAA},
      {"BROWSER_FAVORITES", 0xAB},
      {"BROWSER_HOME", 0xAC},
      {"VOLUME_MUTE", 0xAD},
      {"VOLUME_DOWN", 0xAE},
      {"VOLUME_UP", 0xAF},
      {"MEDIA_NEXT_TRACK", 0xB0},
      {"MEDIA_PREV_TRACK", 0xB1},
      {"MEDIA_STOP", 0xB2},
      {"MEDIA_PLAY_PAUSE", 0xB3},
      {"LAUNCH_MAIL", 0xB4},
      {"LAUNCH_MEDIA_SELECT", 0xB5},
      {"LAUNCH_APP1", 0xB6},
      {"LAUNCH_APP2", 0xB7},
      {"OEM_1", 0xBA},
      {"OEM_PLUS", 0xBB},
      {"OEM_COMMA", 0xBC},
      {"OEM_MINUS", 0xBD},
      {"OEM_PERIOD", 0xBE},
      {"OEM_2", 0xBF},
      {"OEM_3", 0xC0},
      {"OEM_4", 0xDB},
      {"OEM_5", 0xDC},
      {"OEM_6", 0xDD},
      {"OEM_7", 0xDE},
      {"OEM_8", 0xDF},
      {"OEM_102", 0xE2},
      {"NONE", 0xFF},
  };
  // Digit names map to their character codes, so "7" gives 0x37. NUMPAD digits run up from 0x60,
  // so NUMPAD7 gives 0x67.
  for (char c = '0'; c <= '9'; ++c) {
    names[std::string(1, c)] = static_cast<std::uint8_t>(c);
    names["NUMPAD" + std::string(1, c)] = static_cast<std::uint8_t>(0x60 + (c - '0'));
  }
  // Only upper-case letters are entered, so "a" is not a key name; lookups are case-sensitive.
  for (char c = 'A'; c <= 'Z'; ++c) {
    names[std::string(1, c)] = static_cast<std::uint8_t>(c);
  }
  // F keys run up from 0x70: F1 is 0x70 and F24 is 0x87.
  for (int f = 1; f <= 24; ++f) {
    names["F" + std::to_string(f)] = static_cast<std::uint8_t>(0x6F + f);
  }
  return names;
}

}  // namespace

std::optional<std::uint8_t> vk_by_name(const std::string& name) {
  static const std::unordered_map<std::string, std::uint8_t> names = make_names();
  if (const auto it = names.find(name); it != names.end()) {
    return it->second;
  }
  // Only a lower-case "0x" prefix with one or two more characters is tried: "0xFF" gives 255.
  // "0x1G" is refused, because stoul stops at G, leaving used at 1 rather than 2.
  if (name.size() > 2 && name.size() <= 4 && name.compare(0, 2, "0x") == 0) {
    try {
      std::size_t used = 0;
      const unsigned long value = std::stoul(name.substr(2), &used, 16);
      if (used == name.size() - 2 && value <= 0xFF) {
        return static_cast<std::uint8_t>(value);
      }
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

}  // namespace layouts
