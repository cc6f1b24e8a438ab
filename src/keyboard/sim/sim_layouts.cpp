/*
 * Sets up the simulated desktop for tests with the layout modules the build produced.
 * install_layouts registers each module as an installed layout and writes the language order the
 * layout service reads. It also gives the desktop a table_translator, which turns scan codes,
 * virtual keys and modifier states into characters through input sources built over the same
 * modules. wait_for_layout_service then lets the process-wide layout service catch up with the new
 * desktop before a test goes on. The translator keeps one pending dead-key character per thread,
 * guarded by its mutex.
 */
#include "keyboard/sim/sim_layouts.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "base/utf.h"
#include "keyboard/input_source_win.h"
#include "keyboard/layout_origin.h"
#include "keyboard/layout_service.h"
#include "os/keys.h"
#include "os/registry.h"
#include "os/sim/world.h"

namespace libkeyboard::sim {

namespace {

const std::u16string sort_order_key = u"Software\\Microsoft\\CTF\\SortOrder\\Language";
const std::u16string toggle_key = u"Keyboard Layout\\Toggle";

std::string module_name(os::hkl layout) {
  // A layout with no entry here gets an empty name, and so no module.
  static const std::map<os::hkl, std::string> names{{us_english, "us"}, {russian, "ru"}, {ukrainian, "uk"},
                                                    {belarusian, "be"}, {german, "de"},  {odd_layout, "odd"}};
  const auto it = names.find(layout);
  return it == names.end() ? std::string() : it->second;
}

std::u16string eight_digits(std::uint32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", number);
  return std::u16string(text, text + 8);
}

std::uint32_t modifier_bits(const os::sim::key_modifiers& m) {
  return (m.shift ? kbdshift : 0) | (m.ctrl ? kbdctrl : 0) | (m.alt ? kbdalt : 0);
}

}  // namespace

std::u16string module_file(os::hkl layout) {
  const std::string name = module_name(layout);
  if (name.empty()) {
    return {};
  }
  // German, for instance, gives the directory the build defines followed by "/kbd_de.so".
  return base::utf8_to_utf16(std::string(KESTRUNE_LAYOUT_DIR) + "/kbd_" + name + ".so");
}

void install_layouts(const std::vector<os::hkl>& layouts) {
  os::sim::world& desktop = os::sim::desktop();
  for (os::hkl layout : layouts) {
    desktop.install_layout(layout, module_file(layout));
  }
  desktop.set_installed_layouts(layouts);
  // Removing the order key first means values written for an earlier, longer list do not linger.
  desktop.registry_remove_key(os::hkey_current_user, sort_order_key);
  desktop.registry_create_key(os::hkey_current_user, sort_order_key);
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    // Each value's name is the zero-padded index and its text is the language in eight hex digits,
    // so russian at index 1 gives a value named "00000001" holding "00000419".
    desktop.registry_set_string(os::hkey_current_user, sort_order_key,
                                eight_digits(static_cast<std::uint32_t>(i)),
                                eight_digits(layouts[i].value() & 0xFFFF));
  }
  desktop.set_translator(std::make_shared<table_translator>(layouts));
  if (!layouts.empty()) {
    desktop.set_thread_layout(desktop.program_thread(), layouts.front());
  }
}

void set_switch_hotkey(const std::optional<std::u16string>& value) {
  os::sim::world& desktop = os::sim::desktop();
  // Recreating the key drops the values of earlier tests, so with no value given the key stays
  // empty.
  desktop.registry_remove_key(os::hkey_current_user, toggle_key);
  desktop.registry_create_key(os::hkey_current_user, toggle_key);
  if (value) {
    desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Hotkey", *value);
    desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Language Hotkey", *value);
  }
}

bool wait_for_layout_service() {
  os::sim::world& desktop = os::sim::desktop();
  const auto service = get_layout_service();
  // The listed sources are the cache's, which may have been emptied since the service last read them.
  const auto current = [&] {
    std::vector<os::hkl> listed;
    for (const auto& source : service->get_layouts()) {
      if (source != get_input_source(source->hkl())) {
        return false;
      }
      listed.push_back(source->hkl());
    }
    return listed == desktop.installed_layouts() && service->get_sort_order() == read_sort_order();
  };
  // 2000 steps of 10 virtual milliseconds make the 20 virtual seconds; the refresh goes out on the
  // first step and on every 50th step after it.
  for (int i = 0; i < 2000; ++i) {
    if (current()) {
      return true;
    }
    // Asked again now and then: a reread that began before the last change may have ended after it.
    if (i % 50 == 0) {
      service->refresh();
    }
    desktop.advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return current();
}

table_translator::table_translator(const std::vector<os::hkl>& layouts) {
  for (os::hkl layout : layouts) {
    // The sources are built directly over each module rather than taken from the cache, so the
    // translator holds its own.
    sources_[layout] = std::make_shared<input_source_win64>(layout, layout_language(layout),
                                                            layout_library::load(module_file(layout)));
  }
}

input_source_ptr table_translator::source(os::hkl layout) const {
  const auto it = sources_.find(layout);
  return it == sources_.end() ? nullptr : it->second;
}

// The numeric keypad types digits: the simulated keyboard's Num Lock is on.
std::uint16_t table_translator::virtual_key(os::hkl layout, std::uint16_t scan, bool extended) {
  const auto* s = dynamic_cast<const input_source_win64*>(source(layout).get());
  if (!s) {
    return 0;
  }
  std::optional<std::uint16_t> entry = s->vsc_entry(scan, extended);
  // An extended code with no entry in the prefixed list falls back to the plain table.
  if (!entry && extended) {
    entry = s->vsc_entry(scan, false);
  }
  // An entry whose low byte is 0xFF is reported as 0, the same as a missing one.
  if (!entry || (*entry & 0xFF) == 0xFF) {
    return 0;
  }
  // Extended keys take the entry's low byte as it stands; plain ones go through vk_for_scan with
  // no locks, which turns keypad entries into digit codes.
  if (extended) {
    return *entry & 0xFF;
  }
  const optional_keystroke vk = s->vk_for_scan({scan, 0, 0});
  return vk ? static_cast<std::uint16_t>(vk->code) : 0;
}

std::u16string table_translator::characters(os::thread_id thread,
                                            os::hkl layout,
                                            std::uint16_t vk,
                                            std::uint16_t,
                                            os::sim::key_modifiers modifiers) {
  const input_source_ptr s = source(layout);
  if (!s) {
    return {};
  }
  // The keystroke's modifiers are the table's shift bits, and Caps Lock is its only lock.
  const keystroke key{vk, modifier_bits(modifiers), modifiers.caps_lock ? lock_caps : 0u};
  const std::optional<char16_t> c = s->char_for_vk(key);
  if (!c) {
    return {};
  }
  // The lookups above need no lock; only the map of pending accents, keyed by thread, is guarded.
  std::lock_guard<std::mutex> lock(mutex_);
  const auto pending = pending_accents_.find(thread);
  if (pending == pending_accents_.end()) {
    // A dead key types nothing yet: char_for_vk gave its accent, which waits for this thread's
    // next character.
    if (s->is_dead_key(key)) {
      pending_accents_[thread] = *c;
      return {};
    }
    return std::u16string(1, *c);
  }
  const char16_t accent = pending->second;
  pending_accents_.erase(pending);
  // With an accent pending, the new character is combined with it when the layout has that pair;
  // otherwise both units are typed, accent first. Either way the pending accent is used up.
  if (const std::optional<char16_t> composed = s->compose({accent, *c})) {
    return std::u16string(1, *composed);
  }
  return {accent, *c};
}

std::uint16_t table_translator::map_virtual_key(os::hkl layout, std::uint32_t code, std::uint32_t map_type) {
  const input_source_ptr s = source(layout);
  if (!s) {
    return 0;
  }
  switch (map_type) {
    case os::mapvk_vk_to_vsc: {
      const optional_keystroke scan = s->scan_for_vk({code, 0, 0});
      return scan ? static_cast<std::uint16_t>(scan->code) : 0;
    }
    case os::mapvk_vsc_to_vk:
    case os::mapvk_vsc_to_vk_ex: {
      // Scan-to-key conversions set the navigation lock, so keypad keys keep their navigation
      // codes instead of the digits virtual_key gives.
      const optional_keystroke vk = s->vk_for_scan({code, 0, lock_numpad_navigation});
      return vk ? static_cast<std::uint16_t>(vk->code) : 0;
    }
    case os::mapvk_vk_to_char: {
      const std::optional<char16_t> c = s->char_for_vk({code, 0, 0});
      return c ? static_cast<std::uint16_t>(*c) : 0;
    }
    default:
      return 0;
  }
}

}  // namespace libkeyboard::sim
