/*
 * Declares the three COM objects that host the browser control. host_frame and host_site answer
 * its questions about the window it sits in and how it should look, and navigation_guard receives
 * its events. host_site holds a host_frame it makes for the same window and the external object it
 * is given, and hands both out on request until detach drops them.
 */
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtmhst.h>
#include <oleidl.h>

#include "os/com_object_win.h"

// The container side of the browser control: where it sits, how it looks, what its page's window.external is,
// and which navigations it may make.
namespace os::html {

// The frame the control sees: our window, with no menus, tool space or status line.
class host_frame : public win::com_object<IOleInPlaceFrame> {
 public:
  // The window is not owned; it is only reported back to the control.
  explicit host_frame(HWND window);

  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL enter) override;
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
  // The menu calls succeed without changing any menu, so no menus of the control are merged in.
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND object_window) override;
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
  HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL enable) override;
  // Returns S_FALSE: the frame takes no keystroke.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, WORD id) override;

 private:
  // Adds the frame's base window interfaces to the ones the object answers for.
  void* other_interface(REFIID iid) override;

  HWND window_;
};

// The site the control is embedded in: in place in our window's client area, without 3-D border, scroll bars
// or context menu, with the given object as its page's window.external.
class host_site : public win::com_object<IOleClientSite, IOleInPlaceSite, IDocHostUIHandler> {
 public:
  // external becomes the page's window.external through GetExternal.
  host_site(HWND window, win::com_ptr<IDispatch> external);

  // Drops the frame and the external object when the window goes.
  void detach();

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override;
  // Returns E_NOTIMPL with a null moniker: the site names no document.
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  // No container is offered, so the control finds no sibling objects through the site.
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override;
  HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL show) override;
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

  // IOleWindow, IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL enter) override;
  // In-place activation is always allowed, and the activation and deactivation notices are
  // accepted without action.
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
  HRESULT STDMETHODCALLTYPE OnUIActivate() override;
  // Gives the frame, a null document window, and the client rectangle as both position and clip.
  // The frame details have no MDI and no accelerators.
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                             IOleInPlaceUIWindow** document,
                                             LPRECT position,
                                             LPRECT clip,
                                             LPOLEINPLACEFRAMEINFO frame_info) override;
  // Scrolling and the undo requests are not supported.
  HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL undoable) override;
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;

  // IDocHostUIHandler
  HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD id,
                                            POINT* point,
                                            IUnknown* command_target,
                                            IDispatch* object) override;
  HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT STDMETHODCALLTYPE ShowUI(DWORD id,
                                   IOleInPlaceActiveObject* object,
                                   IOleCommandTarget* target,
                                   IOleInPlaceFrame* frame,
                                   IOleInPlaceUIWindow* document) override;
  HRESULT STDMETHODCALLTYPE HideUI() override;
  HRESULT STDMETHODCALLTYPE UpdateUI() override;
  HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL enable) override;
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL activate) override;
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL activate) override;
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border,
                                         IOleInPlaceUIWindow* window,
                                         WINBOOL frame_window) override;
  // S_FALSE leaves every keystroke to the control.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const GUID* group, DWORD command) override;
  HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
  // Hands out the external object given at construction.
  HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
  // Keeps every address as it is.
  HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD translate, LPWSTR address, LPWSTR* replacement) override;
  HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* data, IDataObject** replacement) override;

 private:
  void* other_interface(REFIID iid) override;

  // Reported by GetWindow and measured for the client rectangle; not owned.
  HWND window_;
  // Made in the constructor and released by detach.
  win::com_ptr<host_frame> frame_;
  win::com_ptr<IDispatch> external_;
};

// Listens to the control's events and cancels every navigation away from the archive and every new window.
class navigation_guard : public win::com_object<IDispatch> {
 public:
  // Reports no type information and looks up no names, so only callers that already know the event
  // DISPIDs reach Invoke.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE
  GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  // Reads the Cancel and address parameters of BeforeNavigate2, NewWindow2 and NewWindow3 and
  // leaves all other events alone.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id,
                                   REFIID iid,
                                   LCID locale,
                                   WORD flags,
                                   DISPPARAMS* parameters,
                                   VARIANT* result,
                                   EXCEPINFO* exception,
                                   UINT* argument_error) override;

 private:
  // Answers for DWebBrowserEvents2 so the object can be advised as the control's event sink.
  void* other_interface(REFIID iid) override;
};

}  // namespace os::html
