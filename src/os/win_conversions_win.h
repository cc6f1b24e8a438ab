#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "os/handles.h"

// Conversions between the platform layer's types and Win32's, shared by the *_win.cpp files. Text units are
// copied one by one: wchar_t and char16_t are both UTF-16 units here.
namespace os::win {

inline std::wstring wide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string u16(const wchar_t* text, std::size_t length) {
  return std::u16string(text, text + length);
}

inline std::u16string u16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

template <class Handle, class Native>
Handle from_native(Native native) {
  return Handle(reinterpret_cast<std::uintptr_t>(native));
}

template <class Native, class Handle>
Native to_native(Handle handle) {
  return reinterpret_cast<Native>(handle.value());
}

inline HWND native(hwnd window) {
  return to_native<HWND>(window);
}
inline HKL native(hkl layout) {
  return to_native<HKL>(layout);
}
inline HHOOK native(hhook hook) {
  return to_native<HHOOK>(hook);
}
inline HMODULE native(hmodule module) {
  return to_native<HMODULE>(module);
}
inline HANDLE native(hmutex mutex) {
  return to_native<HANDLE>(mutex);
}
inline HICON native(hicon icon) {
  return to_native<HICON>(icon);
}
inline HMENU native(hmenu menu) {
  return to_native<HMENU>(menu);
}

}  // namespace os::win
