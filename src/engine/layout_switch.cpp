#include "engine/layout_switch.h"

#include <array>

#include "engine/app_rules.h"
#include "keyboard/layout_service.h"
#include "os/keys.h"
#include "os/processes.h"
#include "os/registry.h"
#include "os/window.h"

namespace sysutil {

namespace {

constexpr std::uint32_t word_processor_pause_ms = 430;
const std::u16string toggle_key = u"Keyboard Layout\\Toggle";

// A string value that fits a buffer of one character and its terminator; empty otherwise.
std::u16string read_short_string(os::hkey key, const std::u16string& name) {
  const auto value = os::query_value(key, name);
  if (!value || value->type != os::reg_sz || value->data.size() > 2 * sizeof(char16_t))
    return {};
  std::u16string text;
  for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8));
    if (unit == 0)
      break;
    text += unit;
  }
  return text.size() <= 1 ? text : std::u16string();
}

}  // namespace

std::u16string current_toggle_hotkey() {
  for (const char16_t* name : {u"Language Hotkey", u"Hotkey"}) {
    const auto key = os::open_key(os::hkey_current_user, toggle_key, os::key_read | os::key_write);
    if (!key)
      return u"1";
    const std::u16string text = read_short_string(*key, name);
    os::close_key(*key);
    if (!text.empty())
      return text;
  }
  return {};
}

const std::vector<std::uint16_t>& toggle_hotkey_combo() {
  static const std::vector<std::uint16_t> alt_shift{os::vk_lmenu, os::vk_lshift};
  static const std::vector<std::uint16_t> ctrl_shift{os::vk_lshift, os::vk_lcontrol};
  static const std::vector<std::uint16_t> none;
  const std::u16string value = current_toggle_hotkey();
  if (value == u"2")
    return ctrl_shift;
  if (value == u"3")
    return none;
  return alt_shift;
}

void add_layout_switch(input_builder& builder, os::hkl from, os::hkl to) {
  if (from == to)
    return;
  const std::vector<std::uint16_t>& keys = toggle_hotkey_combo();
  const std::int32_t presses = get_layout_service()->switch_distance(from, to);
  for (std::int32_t i = 0; i < presses && !keys.empty(); ++i) {
    for (const std::uint16_t vk : keys)
      builder.key_down(vk);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      builder.key_up(*it);
  }
}

bool switch_layout(os::hkl from, os::hkl to) {
  win_input_builder builder;
  add_layout_switch(builder, from, to);
  return builder.send();
}

std::uint32_t word_switch_delay_ms() {
  const std::u16string path =
      os::process_image_path(os::window_thread_process(os::foreground_window()).process);
  static const std::array<std::u16string_view, 3> word_processors{u"office16\\winword", u"office15\\winword",
                                                                  u"office14\\winword"};
  for (const auto entry : word_processors)
    if (app_rules::matches_entry(path, entry))
      return current_toggle_hotkey() == u"2" ? word_processor_pause_ms : 0;
  return 0;
}

}  // namespace sysutil
