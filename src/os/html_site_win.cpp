/*
 * Implements the container interfaces the browser control asks its host for, and the event sink
 * that limits where it goes. Most methods are fixed answers that refuse or ignore menus, tool
 * space, undo, help and data filtering. The rest report the window, hand out the frame and the
 * external object, and set the control's look. navigation_guard::Invoke sets the Cancel flag of
 * navigation and new-window events.
 */
#include "os/html_site_win.h"

#include <exdispid.h>

#include "os/html_protocol_win.h"
#include "os/html_values_win.h"

namespace os::html {
namespace {

// Only a by-reference VARIANT_BOOL, the form of an event's Cancel parameter, is written; anything
// else is left as it is.
void cancel(VARIANT& flag) {
  if (flag.vt == (VT_BYREF | VT_BOOL) && flag.pboolVal) {
    *flag.pboolVal = VARIANT_TRUE;
  }
}

// Nulls an out pointer, when one is given, before returning the result, so a caller never reads an
// unset interface or string.
template <class T>
HRESULT clear_out(T** out, HRESULT result) {
  if (out) {
    *out = nullptr;
  }
  return result;
}

}  // namespace

host_frame::host_frame(HWND window) : window_(window) {}

void* host_frame::other_interface(REFIID iid) {
  // IOleWindow and IOleInPlaceUIWindow are bases of IOleInPlaceFrame, so queries for them are
  // answered by the same object.
  if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceUIWindow)) {
    return static_cast<IOleInPlaceFrame*>(this);
  }
  return nullptr;
}

HRESULT STDMETHODCALLTYPE host_frame::GetWindow(HWND* window) {
  if (!window) {
    return E_POINTER;
  }
  *window = window_;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::ContextSensitiveHelp(WINBOOL) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE host_frame::GetBorder(LPRECT) {
  // Refusing border space tells the control that the frame has no room for its tool bars.
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE host_frame::RequestBorderSpace(LPCBORDERWIDTHS) {
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE host_frame::SetBorderSpace(LPCBORDERWIDTHS) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::SetMenu(HMENU, HOLEMENU, HWND) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::RemoveMenus(HMENU) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::SetStatusText(LPCOLESTR) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::EnableModeless(WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_frame::TranslateAccelerator(LPMSG, WORD) {
  // S_FALSE tells the control the frame did not handle the keystroke, so the control handles it
  // itself.
  return S_FALSE;
}

// The frame is made for the same window, so the site and the frame report one window.
host_site::host_site(HWND window, win::com_ptr<IDispatch> external)
    : window_(window), frame_(win::make_com<host_frame>(window)), external_(std::move(external)) {}

void host_site::detach() {
  // Releasing these references lets the frame and the external object go even while the control
  // still holds the site.
  frame_.reset();
  external_.reset();
}

void* host_site::other_interface(REFIID iid) {
  // Of the three interfaces only IOleInPlaceSite derives from IOleWindow, so a query for it is
  // answered through that base.
  if (IsEqualIID(iid, IID_IOleWindow)) {
    return static_cast<IOleInPlaceSite*>(this);
  }
  return nullptr;
}

HRESULT STDMETHODCALLTYPE host_site::SaveObject() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  return clear_out(moniker, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE host_site::GetContainer(IOleContainer** container) {
  return clear_out(container, E_NOINTERFACE);
}

HRESULT STDMETHODCALLTYPE host_site::ShowObject() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::OnShowWindow(WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::RequestNewObjectLayout() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE host_site::GetWindow(HWND* window) {
  if (!window) {
    return E_POINTER;
  }
  *window = window_;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::ContextSensitiveHelp(WINBOOL) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE host_site::CanInPlaceActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::OnInPlaceActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::OnUIActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::GetWindowContext(IOleInPlaceFrame** frame,
                                                      IOleInPlaceUIWindow** document,
                                                      LPRECT position,
                                                      LPRECT clip,
                                                      LPOLEINPLACEFRAMEINFO frame_info) {
  if (!frame || !document || !position || !clip || !frame_info) {
    return E_POINTER;
  }
  *document = nullptr;
  const HRESULT given = win::give(frame_, frame);
  if (FAILED(given)) {
    return given;
  }
  GetClientRect(window_, position);
  *clip = *position;
  frame_info->fMDIApp = FALSE;
  frame_info->hwndFrame = window_;
  frame_info->haccel = nullptr;
  frame_info->cAccelEntries = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::Scroll(SIZE) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE host_site::OnUIDeactivate(WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::OnInPlaceDeactivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::DiscardUndoState() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE host_site::DeactivateAndUndo() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE host_site::OnPosRectChange(LPCRECT) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  // Handled by showing nothing.
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) {
    return E_POINTER;
  }
  // Drops both 3-D borders and the scroll bars. No extra style sheet or namespace is given, and
  // double clicks keep the control's default handling.
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::ShowUI(DWORD,
                                            IOleInPlaceActiveObject*,
                                            IOleCommandTarget*,
                                            IOleInPlaceFrame*,
                                            IOleInPlaceUIWindow*) {
  // The host shows no menus or tool bars of the control.
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::HideUI() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::UpdateUI() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::EnableModeless(WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::OnDocWindowActivate(WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::OnFrameWindowActivate(WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE host_site::TranslateAccelerator(LPMSG, const GUID*, DWORD) {
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE host_site::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  return clear_out(key, S_FALSE);
}

HRESULT STDMETHODCALLTYPE host_site::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
  return clear_out(replacement, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE host_site::GetExternal(IDispatch** external) {
  return win::give(external_, external);
}

// S_FALSE with a null replacement leaves the address as the page gave it.
HRESULT STDMETHODCALLTYPE host_site::TranslateUrl(DWORD, LPWSTR, LPWSTR* replacement) {
  return clear_out(replacement, S_FALSE);
}

HRESULT STDMETHODCALLTYPE host_site::FilterDataObject(IDataObject*, IDataObject** replacement) {
  return clear_out(replacement, S_FALSE);
}

void* navigation_guard::other_interface(REFIID iid) {
  // Answers for the control's event interface, so the control accepts this object as its
  // DWebBrowserEvents2 sink; all of those events arrive through Invoke.
  if (IsEqualIID(iid, DIID_DWebBrowserEvents2)) {
    return static_cast<IDispatch*>(this);
  }
  return nullptr;
}

HRESULT STDMETHODCALLTYPE navigation_guard::GetTypeInfoCount(UINT* count) {
  if (!count) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE navigation_guard::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  return clear_out(info, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE navigation_guard::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE
navigation_guard::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) {
  if (!parameters || !parameters->rgvarg) {
    return S_OK;
  }
  VARIANT* arguments = parameters->rgvarg;  // the event's parameters, the last first
  const UINT count = parameters->cArgs;
  if (id == DISPID_BEFORENAVIGATE2 && count == 7) {
    const VARIANT& address = read_through(arguments[5]);
    if (address.vt != VT_BSTR || !is_archive_address(address.bstrVal)) {
      cancel(arguments[0]);
    }
  } else if (id == DISPID_NEWWINDOW2 && count == 2) {
    cancel(arguments[0]);
  } else if (id == DISPID_NEWWINDOW3 && count == 5) {
    cancel(arguments[3]);
  }
  return S_OK;
}

}  // namespace os::html
