#include "os/keyboard_layouts.h"

#include "os/win_conversions_win.h"

namespace os {

std::vector<hkl> keyboard_layout_list() {
  const int count = GetKeyboardLayoutList(0, nullptr);
  if (count <= 0) {
    return {};
  }
  std::vector<HKL> native(static_cast<std::size_t>(count));
  const int filled = GetKeyboardLayoutList(count, native.data());
  if (filled <= 0) {
    return {};
  }
  std::vector<hkl> layouts;
  layouts.reserve(static_cast<std::size_t>(filled));
  for (int i = 0; i < filled; ++i) {
    layouts.push_back(win::from_native<hkl>(native[static_cast<std::size_t>(i)]));
  }
  return layouts;
}

hkl keyboard_layout(thread_id thread) {
  return win::from_native<hkl>(GetKeyboardLayout(thread));
}

hkl activate_keyboard_layout(hkl layout) {
  return win::from_native<hkl>(ActivateKeyboardLayout(win::native(layout), 0));
}

std::u16string keyboard_layout_name() {
  wchar_t name[KL_NAMELENGTH] = {};
  if (!GetKeyboardLayoutNameW(name)) {
    return {};
  }
  return win::u16(std::wstring(name));
}

std::u16string locale_iso639_name(std::uint16_t language_id) {
  wchar_t name[8] = {};
  const int written = GetLocaleInfoW(MAKELCID(language_id, SORT_DEFAULT), LOCALE_SISO639LANGNAME, name, 8);
  if (written <= 1) {
    return {};
  }
  return win::u16(name, static_cast<std::size_t>(written - 1));
}

}  // namespace os
