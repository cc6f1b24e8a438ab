#include "os/tray_icon_image.h"

#include <windows.h>

// GDI+ needs the COM declarations that the lean Windows header leaves out.
#include <objidl.h>

#include <gdiplus.h>

#include "os/win_conversions_win.h"

namespace os {
namespace {

// The program's icon resource that the text is drawn on: a 16x16 square in the program's colour.
constexpr WORD background_icon_id = 133;

// Draws the text in bold 17-point "Segoe UI" black onto the bitmap selected into the context.
void draw_text(HDC context, const std::wstring& text) {
  Gdiplus::Graphics graphics(context);
  Gdiplus::FontFamily family(L"Segoe UI");
  Gdiplus::Font font(&family, 17.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
  graphics.DrawString(text.c_str(), -1, &font, Gdiplus::RectF(-4.0f, -1.0f, 0.0f, 0.0f), nullptr, &brush);
}

}  // namespace

std::optional<hicon> draw_text_icon(const std::u16string& text) {
  HICON background = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(background_icon_id));
  if (!background) {
    return std::nullopt;
  }
  ICONINFO info{};
  if (!GetIconInfo(background, &info)) {
    return std::nullopt;
  }
  std::optional<hicon> result;
  BITMAP colour{};
  HDC screen = GetDC(nullptr);
  HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
  if (memory && info.hbmColor && GetObjectW(info.hbmColor, sizeof(colour), &colour)) {
    HGDIOBJ previous = SelectObject(memory, info.hbmColor);
    draw_text(memory, win::wide(text));
    SelectObject(memory, previous);
    HBITMAP mask = CreateBitmap(colour.bmWidth, colour.bmHeight, 1, 1, nullptr);
    if (mask) {
      ICONINFO drawn{TRUE, 0, 0, mask, info.hbmColor};
      if (HICON icon = CreateIconIndirect(&drawn)) {
        result = win::from_native<hicon>(icon);
      }
      DeleteObject(mask);
    }
  }
  if (memory) {
    DeleteDC(memory);
  }
  if (screen) {
    ReleaseDC(nullptr, screen);
  }
  if (info.hbmColor) {
    DeleteObject(info.hbmColor);
  }
  if (info.hbmMask) {
    DeleteObject(info.hbmMask);
  }
  return result;
}

bool destroy_icon(hicon icon) {
  return DestroyIcon(win::native(icon)) != FALSE;
}

std::uintptr_t start_drawing() {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
    return 0;
  }
  return token;
}

void stop_drawing(std::uintptr_t token) {
  if (token) {
    Gdiplus::GdiplusShutdown(token);
  }
}

}  // namespace os
