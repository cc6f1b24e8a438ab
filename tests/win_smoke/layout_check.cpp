/*
 * Copies a built layout module into the system folder and beside the program. It first checks that
 * the bare name beside the program does not load. It then points the US layout's registry entry at
 * the system copy and asks for that layout's input source. The source must turn six scan codes
 * into the Russian word, and the word back into keys, while keeping the language of the US entry.
 * The registry value is read before the check and written back after it.
 */
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "checks.h"
#include "keyboard/input_source.h"
#include "keyboard/kbd_records.h"
#include "keyboard/layout_library.h"
#include "keyboard/table_form.h"
#include "os/processes.h"
#include "os/registry.h"

// One of our layout modules loaded the way the program loads the system's: the layout's registry entry names
// the module, which is searched for in the system folder only, and its KbdLayerDescriptor tables convert
// keys. A 32-bit process under WOW64 reads the 64-bit form, so there it loads the module built in the WOW64
// form; elsewhere the module with the platform's own pointers.
namespace smoke {
namespace {

namespace fs = std::filesystem;

#if !defined(_WIN64)
// The WOW64 records of a 32-bit module lie where the reader of the 64-bit form looks.
using libkeyboard::form64;
using wow64 = kbd::wow64_records;
// Each assertion pins one WOW64 record offset to the offset the 64-bit reader uses, so the build
// fails if the two layouts drift apart.
static_assert(offsetof(wow64::kbd_tables, vk_to_wchar_tables) == form64.vk_to_wchar_tables());
static_assert(offsetof(wow64::kbd_tables, dead_keys) == form64.dead_keys());
static_assert(offsetof(wow64::kbd_tables, vsc_to_vk) == form64.vsc_to_vk());
static_assert(offsetof(wow64::kbd_tables, max_vsc_to_vk) == form64.max_vsc_to_vk());
static_assert(offsetof(wow64::kbd_tables, vsc_to_vk_e0) == form64.vsc_to_vk_e0());
static_assert(offsetof(wow64::kbd_tables, vsc_to_vk_e1) == form64.vsc_to_vk_e1());
static_assert(offsetof(wow64::modifiers<8>, max_mod_bits) == form64.max_mod_bits());
static_assert(offsetof(wow64::modifiers<8>, mod_number) == form64.mod_number());
static_assert(offsetof(wow64::vk_to_wchar_table, modifications) == form64.table_modifications());
static_assert(offsetof(wow64::vk_to_wchar_table, row_size) == form64.table_row_size());
static_assert(sizeof(wow64::vk_to_wchar_table) == form64.table_entry_size());
#endif

// The built module of the Russian layout in the form this process reads.
fs::path built_module() {
  // Layouts are looked for in a layouts folder two levels above the executable's folder.
  const fs::path layouts = fs::path(os::executable_path(260)).parent_path() / ".." / ".." / "layouts";
  // Only a 32-bit build running on a 64-bit system takes the WOW64 form.
  const bool under_wow64 = sizeof(void*) == 4 && os::get_os_info().is_wow64 == 1;
  return under_wow64 ? layouts / "wow64" / "kbd_ru.dll" : layouts / "kbd_ru.dll";
}

// The entry of layout 00000409 is borrowed: its Layout File value is pointed at the copied module
// for the length of the check.
const std::u16string us_layout_key = u"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\00000409";
const std::u16string system_copy = u"kbd_kestrune_ru.dll";
const std::u16string program_folder_copy = u"kbd_kestrune_beside_program.dll";

std::optional<std::u16string> layout_file() {
  const std::optional<os::hkey> key =
      os::open_key(os::hkey_local_machine, us_layout_key, os::key_query_value);
  if (!key) {
    return std::nullopt;
  }
  std::optional<std::u16string> file = os::query_string(*key, u"Layout File");
  os::close_key(*key);
  return file;
}

bool set_layout_file(const std::u16string& file) {
  const std::optional<os::hkey> key =
      os::create_key(os::hkey_local_machine, us_layout_key, os::key_set_value);
  if (!key) {
    return false;
  }
  const bool written = os::set_string(*key, u"Layout File", file);
  os::close_key(*key);
  return written;
}

std::string convert_through_the_registry(const fs::path& module) {
  const char* system_root = std::getenv("SystemRoot");
  if (!system_root) {
    return "SystemRoot is not set";
  }
  const fs::path program_folder = fs::path(os::executable_path(260)).parent_path();
  std::error_code error;
  // The copy in the system folder stays after the check; only the registry value is restored.
  fs::copy_file(module, fs::path(system_root) / "system32" / fs::path(system_copy),
                fs::copy_options::overwrite_existing, error);
  if (error) {
    return "the layout module could not be copied into the system folder";
  }
  fs::copy_file(module, program_folder / fs::path(program_folder_copy), fs::copy_options::overwrite_existing,
                error);
  if (error) {
    return "the layout module could not be copied beside the program";
  }
  // The bare name must not load from beside the program, which shows the loader searches the
  // system folder only.
  if (libkeyboard::layout_library::load(program_folder_copy).loaded()) {
    return "a bare module name was found beside the program, outside the system folder";
  }
  if (!set_layout_file(system_copy)) {
    return "the layout's registry entry could not be written";
  }
  // Asks for the input source of the layout whose registry entry was just rewritten, so its tables
  // come from the copied module.
  const libkeyboard::input_source_ptr source = libkeyboard::get_input_source(os::hkl{0x04090409});
  if (!source->is_valid()) {
    return "the layout module named by the registry was not loaded";
  }
  // Scan codes of the Latin keys g, h, b, d, t, n; through the Russian tables they must read as
  // the word checked below.
  const libkeyboard::keystrokes ghbdtn{{0x22, 0, 0}, {0x23, 0, 0}, {0x30, 0, 0},
                                       {0x20, 0, 0}, {0x14, 0, 0}, {0x31, 0, 0}};
  if (source->text_for_scans(ghbdtn) != u"\u043f\u0440\u0438\u0432\u0435\u0442") {
    return "the keys of \"ghbdtn\" did not read as the Russian word";
  }
  const libkeyboard::keystrokes keys = source->scans_for_text(u"\u041f\u0440\u0438\u0432\u0435\u0442");
  // The capital first letter must give the same key as the lowercase one, with its second field
  // set to 1.
  if (keys.size() != 6 || keys[0] != libkeyboard::keystroke{0x22, 1, 0}) {
    return "the Russian word did not give its keys";
  }
  // The language must follow the entry's US identity, not the Russian tables in the module.
  if (source->language() != "en") {
    return "the layout's language is not English";
  }
  // An early return leaves the copy beside the program behind; overwrite_existing lets the next
  // run replace it.
  fs::remove(program_folder / fs::path(program_folder_copy), error);
  return {};
}

}  // namespace

std::string layout_module_converts_a_word() {
  const fs::path module = built_module();
  if (!fs::exists(module)) {
    return "the built layout module " + module.string() + " was not found";
  }
  // The old value is saved first and restored whatever the conversion returns; if it could not be
  // read, nothing is restored.
  const std::optional<std::u16string> saved = layout_file();
  std::string failure = convert_through_the_registry(module);
  if (saved) {
    set_layout_file(*saved);
  }
  return failure;
}

}  // namespace smoke
