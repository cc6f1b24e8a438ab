#include "os/html_frame_win.h"

#include <utility>

namespace os::html {

hwnd create_frame_window(message_handler handler) {
  window_options options;
  options.class_name = u"KestruneHtmlWindow";
  options.class_style = CS_DROPSHADOW;
  options.style = WS_POPUP | WS_CLIPCHILDREN;
  options.x = 0;
  options.y = 0;
  options.width = 0;
  options.height = 0;
  return create_window(options, std::move(handler));
}

bool set_frame_shape(HWND window, const set_shape_operation& shape) {
  const int diameter = shape.radius * 2;
  HRGN region = CreateRoundRectRgn(shape.x, shape.y, shape.x + shape.width + 1, shape.y + shape.height + 1,
                                   diameter, diameter);
  if (!region) {
    return false;
  }
  // From here the system owns the region, unless the call fails.
  if (!SetWindowRgn(window, region, TRUE)) {
    DeleteObject(region);
    return false;
  }
  return true;
}

bool start_frame_move(HWND window) {
  // The button as this thread's input has it, swapped buttons taken into account.
  if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
    return false;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The press's control holds the mouse; the system's move loop takes it over.
  ReleaseCapture();
  SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(cursor.x, cursor.y));
  return true;
}

}  // namespace os::html
