/*
 * Finds the module behind an installed keyboard layout, and the layout's language.
 * load_layout_library chains three steps and returns an empty library at the first that yields
 * nothing: the layout's identifier, read by briefly activating the layout; the "Layout File" value
 * under that identifier's subkey of the HKLM layouts key; and loading that file.
 */
#include "keyboard/layout_origin.h"

#include <optional>

#include "base/utf.h"
#include "os/keyboard_layouts.h"
#include "os/registry.h"

namespace libkeyboard {

namespace {

const std::u16string layouts_key = u"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\";

// The identifier of a layout. A layout that cannot be activated gives none, rather than the identifier of
// whatever layout the thread had.
std::u16string layout_identifier(os::hkl layout) {
  const os::hkl previous = os::activate_keyboard_layout(layout);
  if (!previous) {
    return {};
  }
  std::u16string name = os::keyboard_layout_name();
  // Restores the thread's earlier layout, so reading the name leaves the thread as it was.
  os::activate_keyboard_layout(previous);
  return name;
}

std::optional<std::u16string> layout_file(const std::u16string& identifier) {
  const std::optional<os::hkey> key =
      os::open_key(os::hkey_local_machine, layouts_key + identifier, os::key_query_value);
  if (!key) {
    return std::nullopt;
  }
  std::optional<std::u16string> file = os::query_string(*key, u"Layout File");
  os::close_key(*key);
  return file;
}

}  // namespace

std::string layout_language(os::hkl layout) {
  // The language is the handle's low 16 bits: 0x04190419 gives 0x0419.
  return base::utf16_to_utf8(os::locale_iso639_name(static_cast<std::uint16_t>(layout.value() & 0xFFFF)));
}

layout_library load_layout_library(os::hkl layout) {
  const std::u16string identifier = layout_identifier(layout);
  if (identifier.empty()) {
    return {};
  }
  const std::optional<std::u16string> file = layout_file(identifier);
  if (!file || file->empty()) {
    return {};
  }
  return layout_library::load(*file);
}

}  // namespace libkeyboard
