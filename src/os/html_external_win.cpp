/*
 * Implements the IDispatch object a page reaches for its calls to the program. GetIDsOfNames gives
 * each new name the next id, by its place in names_, and Invoke maps the id back, converts the
 * arguments and hands the call to call, which sends window operations to the frame window and
 * every other name to the script_call handler. detach clears the window and both handlers when the
 * window closes, after which window operations and handler calls give empty and Invoke reports an
 * unknown member.
 */
#include "os/html_external_win.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <type_traits>
#include <variant>

#include "base/utf.h"
#include "os/html_frame_win.h"
#include "os/html_values_win.h"
#include "os/html_window_operations.h"
#include "os/win_conversions_win.h"

namespace os::html {
namespace {

// Places the window so that its client area has the given screen box.
bool move_client_area(HWND window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  // For x 100, y 50, width 300, height 200 the box is 100,50 to 400,250; AdjustWindowRectEx then
  // grows it by the frame's non-client edges for the window's current styles, with no menu.
  RECT box{x, y, x + width, y + height};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (!AdjustWindowRectEx(&box, style, FALSE, ex_style)) {
    return false;
  }
  return SetWindowPos(window, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                      SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace

external_dispatch::external_dispatch(HWND window, script_handler script_call, address_handler open_address)
    : window_(window), script_call_(std::move(script_call)), open_address_(std::move(open_address)) {}

void external_dispatch::detach() {
  window_ = nullptr;
  script_call_ = nullptr;
  open_address_ = nullptr;
}

HRESULT STDMETHODCALLTYPE external_dispatch::GetTypeInfoCount(UINT* count) {
  if (!count) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE external_dispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) {
    *info = nullptr;
  }
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE
external_dispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !names[0] || !ids || count == 0) {
    return E_INVALIDARG;
  }
  try {
    // Only the first name is looked up. Names are never removed, so ids stay stable: a first name
    // gets 1, a second distinct one 2, and asking the first again gives 1.
    const std::string name = base::utf16_to_utf8(win::u16(names[0], std::wcslen(names[0])));
    auto known = std::find(names_.begin(), names_.end(), name);
    if (known == names_.end()) {
      known = names_.insert(names_.end(), name);
    }
    ids[0] = static_cast<DISPID>(known - names_.begin()) + 1;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The calls take no named arguments.
  std::fill(ids + 1, ids + count, DISPID_UNKNOWN);
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE external_dispatch::Invoke(DISPID id,
                                                    REFIID,
                                                    LCID,
                                                    WORD flags,
                                                    DISPPARAMS* parameters,
                                                    VARIANT* result,
                                                    EXCEPINFO*,
                                                    UINT*) {
  // Accepts only ids GetIDsOfNames has given, from 1 to the number of names, and only method
  // calls.
  if (id < 1 || static_cast<std::size_t>(id) > names_.size() || !(flags & DISPATCH_METHOD)) {
    return DISP_E_MEMBERNOTFOUND;
  }
  if (parameters && parameters->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  // The page's call may close the window and with it the control's hold on this object.
  const win::com_ptr<external_dispatch> keep(this);
  try {
    const std::vector<value> arguments = parameters ? arguments_of(*parameters) : std::vector<value>();
    const std::string name = names_[static_cast<std::size_t>(id) - 1];
    const std::optional<value> answer = call(name, arguments);
    // No answer, from a window operation or the handler, shows the page an unknown member.
    if (!answer) {
      return DISP_E_MEMBERNOTFOUND;
    }
    // result can be null when the caller discards the return value; to_variant failing is reported
    // as out of memory.
    if (result && !to_variant(*answer, *result)) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

std::optional<value> external_dispatch::call(const std::string& name, const std::vector<value>& arguments) {
  // Window operations are checked first, so such a name never reaches script_call.
  if (is_window_operation(name)) {
    return window_operation(name, arguments);
  }
  // A copy, since the handler may close the window and so detach this object while it runs.
  const script_handler handler = script_call_;
  return handler ? handler(name, arguments) : std::nullopt;
}

std::optional<value> external_dispatch::window_operation(const std::string& name,
                                                         const std::vector<value>& arguments) {
  const std::optional<html::window_operation> operation = window_operation_of(name, arguments);
  if (!window_ || !operation) {
    return std::nullopt;
  }
  // Copied out so the visitor works on its own copies rather than members that detach may clear.
  const HWND window = window_;
  const address_handler opener = open_address_;
  return std::visit(
      [window, &opener]([[maybe_unused]] const auto& op) -> value {
        using type = std::decay_t<decltype(op)>;
        if constexpr (std::is_same_v<type, move_window_operation>) {
          return move_client_area(window, op.x, op.y, op.width, op.height);
        } else if constexpr (std::is_same_v<type, show_window_operation>) {
          ShowWindow(window, SW_SHOWNORMAL);
          return true;
        } else if constexpr (std::is_same_v<type, close_window_operation>) {
          // Destroyed from the message loop, once the page's script has returned into the control.
          return PostMessageW(window, WM_CLOSE, 0, 0) != FALSE;
        } else if constexpr (std::is_same_v<type, set_topmost_operation>) {
          return SetWindowPos(window, op.on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
        } else if constexpr (std::is_same_v<type, open_address_operation>) {
          if (opener) {
            opener(op.address);
          }
          // Reports true even when no opener is set.
          return true;
        } else if constexpr (std::is_same_v<type, set_shape_operation>) {
          return set_frame_shape(window, op);
        } else {
          // Any remaining operation type starts a move of the frame.
          return start_frame_move(window);
        }
      },
      *operation);
}

}  // namespace os::html
