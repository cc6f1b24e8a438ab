/*
 * Drives the engine's frame window through the same IDispatch bridge a page script would use.
 * page_calls looks up a member by name, packs 32-bit integer arguments and invokes it, and frame
 * owns the window together with its external_dispatch. The first check reads the class and window
 * styles, asks for a move and a rounded shape, then tests the region's box and its corners point
 * by point. The second check installs a handler that calls start_move on the first left press. A
 * helper thread then injects real mouse input while the main thread pumps messages until the press
 * has been answered and the button released.
 */
#include <windows.h>

#include <oaidl.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checks.h"
#include "os/com_object_win.h"
#include "os/html_external_win.h"
#include "os/html_frame_win.h"
#include "os/html_values_win.h"
#include "pump.h"

// The engine's own window as a user sees it: the page's card alone, with the system's shadow, and moved by a
// press on the page's caption; driven through window.external as the page drives it.
namespace smoke {
namespace {

using os::html::value;

// The answer of a page's call of window.external.<name>(numbers...); empty when it was not handled.
std::optional<value> page_calls(IDispatch& external,
                                const wchar_t* name,
                                std::vector<std::int32_t> numbers = {}) {
  // GetIDsOfNames takes writable OLE strings, so the name is first copied into a buffer this
  // function owns.
  std::wstring member(name);
  LPOLESTR names[] = {member.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(external.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return std::nullopt;
  }
  // Handed over last first, as a script does.
  std::vector<VARIANT> arguments(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // For {100, 80, 400, 300}, arguments[3] holds 100 and arguments[0] holds 300.
    VARIANT& argument = arguments[numbers.size() - 1 - i];
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = numbers[i];
  }
  // There are no named arguments; when no numbers are given the count is zero, so the data pointer
  // of the empty vector is never read.
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  VARIANT result;
  VariantInit(&result);
  if (FAILED(external.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result,
                             nullptr, nullptr))) {
    return std::nullopt;
  }
  // The answer is converted before VariantClear frees anything the result owns.
  std::optional<value> answer = os::html::from_variant(result);
  VariantClear(&result);
  return answer;
}

// An engine window with the page's bridge to it; the handler sees the window's messages first.
struct frame {
  // When the window cannot be made, native and external stay empty and the destructor has nothing
  // to do, so callers test window before using the others.
  explicit frame(os::message_handler handler) : window(os::html::create_frame_window(std::move(handler))) {
    if (window) {
      native = reinterpret_cast<HWND>(window.value());
      // The program-side callback answers true to every call, and the address callback ignores its
      // argument.
      external = os::win::make_com<os::html::external_dispatch>(
          native, [](const std::string&, const std::vector<value>&) { return std::optional<value>(true); },
          [](const std::u16string&) {});
    }
  }
  // The bridge is detached before the window is destroyed; IsWindow skips DestroyWindow when the
  // handle no longer names a window.
  ~frame() {
    if (external) {
      external->detach();
    }
    if (IsWindow(native)) {
      DestroyWindow(native);
    }
  }
  // Copying is deleted because each copy would destroy the same window and detach the same bridge.
  frame(const frame&) = delete;
  frame& operator=(const frame&) = delete;

  os::hwnd window;
  HWND native = nullptr;
  os::win::com_ptr<os::html::external_dispatch> external;
};

// Answers nothing for every message, so each one gets the window's own handling.
std::optional<std::intptr_t> default_handling(os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) {
  return std::nullopt;
}

bool in_region(HRGN region, int x, int y) {
  return PtInRegion(region, x, y) != FALSE;
}

std::string check_shape(HWND window, HRGN region) {
  // GetWindowRgn copies the window's region into the given one; ERROR means the window has none.
  if (GetWindowRgn(window, region) == ERROR) {
    return "the window has no shape after set_shape";
  }
  RECT box{};
  GetRgnBox(region, &box);
  // set_shape was given x 24, y 24, width 352 and height 252, so the box runs from 24 to 376
  // across and from 24 to 276 down, with right and bottom exclusive.
  if (box.left != 24 || box.top != 24 || box.right != 376 || box.bottom != 276) {
    return "the shape is not the card's box: " + std::to_string(box.left) + "," + std::to_string(box.top) +
           "," + std::to_string(box.right) + "," + std::to_string(box.bottom);
  }
  struct point_case {
    int x;
    int y;
    bool inside;
  };
  // With radius 10 the extreme corner pixels such as 24,24 fall outside, 34,24 ten pixels along
  // the top edge lies inside, and every point one past an edge is outside.
  const point_case points[] = {
      {200, 150, true}, {34, 24, true},    {24, 150, true},   {375, 150, true},  {200, 275, true},
      {24, 24, false},  {375, 24, false},  {24, 275, false},  {375, 275, false}, {10, 10, false},
      {23, 150, false}, {376, 150, false}, {200, 276, false}, {200, 23, false},
  };
  for (const point_case& p : points) {
    if (in_region(region, p.x, p.y) != p.inside) {
      return "the shape " + std::string(p.inside ? "leaves out" : "takes in") + " the point " +
             std::to_string(p.x) + "," + std::to_string(p.y);
    }
  }
  return {};
}

std::string check_frame(const frame& f) {
  // CS_DROPSHADOW is a class style, so it is read from the window's class rather than from the
  // window.
  const auto class_style = static_cast<DWORD>(GetClassLongPtrW(f.native, GCL_STYLE));
  if ((class_style & CS_DROPSHADOW) == 0) {
    return "the window class has no drop shadow";
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(f.native, GWL_STYLE));
  // A popup with neither a caption nor a sizing border has no system frame, so only the page is
  // drawn.
  if ((style & WS_POPUP) == 0 || (style & (WS_CAPTION | WS_THICKFRAME)) != 0) {
    return "the window is not a frameless popup";
  }
  if (page_calls(*f.external, L"move_window", {100, 80, 400, 300}) != std::optional<value>(true)) {
    return "move_window was not handled";
  }
  // Both calls must go unhandled and give an empty answer: the first has a negative width, the
  // second lacks the fifth number, the radius.
  if (page_calls(*f.external, L"set_shape", {24, 24, -1, 252, 10}) ||
      page_calls(*f.external, L"set_shape", {24, 24, 352, 252})) {
    return "set_shape with a negative size or without its radius was handled";
  }
  if (page_calls(*f.external, L"set_shape", {24, 24, 352, 252, 10}) != std::optional<value>(true)) {
    return "set_shape was not handled";
  }
  // An empty region for GetWindowRgn to fill; it is deleted whichever message check_shape returns.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const std::string failure = check_shape(f.native, region);
  DeleteObject(region);
  return failure;
}

bool send_mouse(DWORD flags, int x = 0, int y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute coordinates are scaled to 0..65535 across the primary screen: for x 60 on a screen
    // 1920 wide, MulDiv gives 2048 and dx becomes 2049.
    input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  }
  // SendInput returns the number of events it inserted; anything but 1 means the event was
  // blocked.
  return SendInput(1, &input, sizeof(INPUT)) == 1;
}

RECT window_box(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  return box;
}

// A press inside the window starts the move from the page's call; a helper, standing in for the user's hand,
// drags the mouse by (40, 30) and lets go (or, should the move not end, presses Escape).
std::string check_drag(std::atomic<bool>& pressed, std::atomic<int>& answer, const frame& f) {
  const RECT before = window_box(f.native);
  // The press lands 60,40 from the window's top-left corner, and the drag ends 40,30 beyond it.
  const int x = before.left + 60;
  const int y = before.top + 40;
  std::atomic<bool> released{false};
  // The input comes from its own thread because the main thread must keep pumping messages for the
  // press, and the handler's start_move call, to be handled.
  std::thread hand([&] {
    if (!send_mouse(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, x, y) || !send_mouse(MOUSEEVENTF_LEFTDOWN)) {
      return;
    }
    // Waits up to two seconds for the handler to see the press, so the moves come after start_move
    // has been called.
    for (int waited = 0; !pressed && waited < 2000; waited += 10) {
      Sleep(10);
    }
    Sleep(200);
    send_mouse(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, x + 20, y + 15);
    Sleep(100);
    send_mouse(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, x + 40, y + 30);
    Sleep(200);
    send_mouse(MOUSEEVENTF_LEFTUP);
    // answer is set only when the handler's start_move call returns, so while it is still -1 the
    // move has not ended and Escape is posted to end it.
    for (int waited = 0; answer < 0 && waited < 2000; waited += 10) {
      Sleep(10);
    }
    if (answer < 0) {
      PostMessageW(f.native, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    released = true;
  });
  // Pumps for up to eight seconds; the join follows so the thread never outlives the locals it
  // captures by reference.
  pump_until([&] { return answer >= 0 && released; }, 8000);
  hand.join();
  // An answer of 0 means start_move answered something other than true although the button was
  // down.
  if (answer != 1) {
    return answer < 0 ? "the press did not reach the window"
                      : "start_move did not start with the button down";
  }
  const RECT after = window_box(f.native);
  const int dx = after.left - before.left;
  const int dy = after.top - before.top;
  // One pixel of slack allows for rounding in the scaled mouse coordinates; an unchanged width
  // shows the window moved rather than resized.
  if (std::abs(dx - 40) > 1 || std::abs(dy - 30) > 1 ||
      after.right - after.left != before.right - before.left) {
    return "the drag moved the window by " + std::to_string(dx) + "," + std::to_string(dy) + ", not 40,30";
  }
  return {};
}

}  // namespace

std::string html_engine_window_shows_only_the_card_with_a_shadow() {
  const frame f(default_handling);
  if (!f.window) {
    return "the engine window could not be made";
  }
  return check_frame(f);
}

std::string page_caption_press_moves_the_window() {
  std::atomic<bool> pressed{false};
  std::atomic<int> answer{-1};
  IDispatch* bridge = nullptr;
  const frame f(
      [&](os::hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        // Only the first left press is handled, and only after the bridge has been published;
        // later presses get the default handling.
        if (message != WM_LBUTTONDOWN || !bridge || answer >= 0) {
          return std::nullopt;
        }
        pressed = true;
        answer = page_calls(*bridge, L"start_move") == std::optional<value>(true) ? 1 : 0;
        // Returning 0 marks the press as handled by the handler.
        return 0;
      });
  if (!f.window) {
    return "the engine window could not be made";
  }
  // With no button held, start_move must refuse by answering false.
  if (page_calls(*f.external, L"start_move") != std::optional<value>(false)) {
    return "start_move without the left button down did not answer false";
  }
  page_calls(*f.external, L"move_window", {120, 90, 300, 200});
  ShowWindow(f.native, SW_SHOWNORMAL);
  SetForegroundWindow(f.native);
  pump_until([] { return false; }, 100);
  // The bridge is published only after the window has been placed, shown and pumped, so presses
  // that arrive earlier are ignored.
  bridge = f.external.get();
  return check_drag(pressed, answer, f);
}

}  // namespace smoke
