#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/input_source.h"
#include "os/handles.h"
#include "os/sim/layout_translator.h"

// Our layout modules on the simulated desktop: installing them as the system's layouts, and typing through
// their tables.
namespace libkeyboard::sim {

inline constexpr os::hkl us_english{0x04090409};
inline constexpr os::hkl russian{0x04190419};
inline constexpr os::hkl ukrainian{0x04220422};
inline constexpr os::hkl belarusian{0x04230423};
inline constexpr os::hkl german{0x04070407};
inline constexpr os::hkl odd_layout{0x047F047F};

// The absolute path of the module the build made for a layout; empty for a layout it made none for.
std::u16string module_file(os::hkl layout);

// Makes the given layouts the installed ones, in that order: each with its "Layout File" value naming our
// module, the language order under HKCU "Software\Microsoft\CTF\SortOrder\Language" in the same order, the
// program's thread on the first layout, and the desktop typing through the layouts' tables.
void install_layouts(const std::vector<os::hkl>& layouts);

// The system's layout switch hotkey under HKCU "Keyboard Layout\Toggle": "Hotkey" and "Language Hotkey" both
// set to the value ("1" Alt+Shift, "2" Ctrl+Shift, "3" none, "4" the grave accent), or the key left empty.
void set_switch_hotkey(const std::optional<std::u16string>& value);

// The process's layout service outlives the desktops of earlier tests: asks it to reread, and runs the
// virtual clock in small steps, giving its watcher thread real time, until it lists the installed layouts and
// holds the language order as the registry has it. False when that did not happen within 20 virtual seconds.
bool wait_for_layout_service();

// The desktop's layout translator over our modules' tables, with each thread's pending dead key.
class table_translator final : public os::sim::layout_translator {
 public:
  explicit table_translator(const std::vector<os::hkl>& layouts);

  std::uint16_t virtual_key(os::hkl layout, std::uint16_t scan, bool extended) override;
  std::u16string characters(os::thread_id thread,
                            os::hkl layout,
                            std::uint16_t vk,
                            std::uint16_t scan,
                            os::sim::key_modifiers modifiers) override;
  std::uint16_t map_virtual_key(os::hkl layout, std::uint32_t code, std::uint32_t map_type) override;

 private:
  input_source_ptr source(os::hkl layout) const;

  std::map<os::hkl, input_source_ptr> sources_;
  std::mutex mutex_;
  std::map<os::thread_id, char16_t> pending_accents_;
};

}  // namespace libkeyboard::sim
