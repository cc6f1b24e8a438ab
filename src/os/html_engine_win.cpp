/*
 * Hosts the browser control in a popup frame window and lets the program call the page's script.
 * open_window accepts only archive addresses, registers resource_of_open_windows as their server,
 * creates the frame with a message handler that shares ownership of the window's state, embeds the
 * control and then navigates. The list of open windows holds weak references; the handler's
 * captured shared_ptr keeps the state alive until the frame is gone. WM_DESTROY tears the control
 * down in a fixed order and reports the destruction once. call_function finds an open window by
 * its handle and invokes a function through the document's script object.
 */
#include "os/html_engine.h"

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>
#include <ocidl.h>

#include <algorithm>
#include <memory>
#include <new>

#include "os/com_object_win.h"
#include "os/html_external_win.h"
#include "os/html_frame_win.h"
#include "os/html_protocol_win.h"
#include "os/html_script_win.h"
#include "os/html_site_win.h"
#include "os/html_values_win.h"
#include "os/own_window.h"
#include "os/win_conversions_win.h"

namespace os::html {
namespace {

// One engine window: our popup window with the browser control in place in its client area.
struct html_window {
  HWND window = nullptr;
  window_callbacks callbacks;
  win::com_ptr<IOleObject> control;
  win::com_ptr<IWebBrowser2> browser;
  win::com_ptr<host_site> site;
  win::com_ptr<external_dispatch> external;
  win::com_ptr<IConnectionPoint> events;
  // The cookie Advise gives back, which Unadvise needs to disconnect the guard.
  DWORD events_cookie = 0;
  // Set once the window is open; only an open window reports its destruction.
  bool open = false;
};

// The open engine windows, in the order they were opened.
std::vector<std::weak_ptr<html_window>>& open_windows() {
  static std::vector<std::weak_ptr<html_window>> windows;
  return windows;
}

std::shared_ptr<html_window> find_open_window(HWND window) {
  for (const std::weak_ptr<html_window>& entry : open_windows()) {
    std::shared_ptr<html_window> found = entry.lock();
    if (found && found->window == window) {
      return found;
    }
  }
  return nullptr;
}

// Drops the closed window and, along the way, every entry whose state has already expired.
void forget(const html_window& closed) {
  std::vector<std::weak_ptr<html_window>>& windows = open_windows();
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [&closed](const std::weak_ptr<html_window>& entry) {
                                 const std::shared_ptr<html_window> window = entry.lock();
                                 return !window || window.get() == &closed;
                               }),
                windows.end());
}

// The archive addresses are served process-wide: by the first open window whose loader has the resource.
std::optional<std::vector<std::uint8_t>> resource_of_open_windows(const std::u16string& address) {
  // The walk goes over a copy, so a loader that opens or closes windows does not change the list
  // under it.
  const std::vector<std::weak_ptr<html_window>> windows = open_windows();
  for (const std::weak_ptr<html_window>& entry : windows) {
    const std::shared_ptr<html_window> window = entry.lock();
    if (!window || !window->callbacks.load_resource) {
      continue;
    }
    std::optional<std::vector<std::uint8_t>> bytes = window->callbacks.load_resource(address);
    if (bytes) {
      return bytes;
    }
  }
  return std::nullopt;
}

bool embed_control(html_window& w) {
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              w.control.put_void())) ||
      !w.control) {
    return false;
  }
  w.external = win::make_com<external_dispatch>(w.window, w.callbacks.script_call, w.callbacks.open_address);
  w.site = win::make_com<host_site>(w.window, win::com_ptr<IDispatch>(w.external.get()));
  if (FAILED(w.control->SetClientSite(w.site.get()))) {
    return false;
  }
  RECT area{};
  GetClientRect(w.window, &area);
  if (FAILED(w.control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, w.site.get(), 0, w.window, &area))) {
    return false;
  }
  w.browser = w.control.query<IWebBrowser2>();
  const win::com_ptr<IConnectionPointContainer> points = w.control.query<IConnectionPointContainer>();
  if (!w.browser || !points || FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, w.events.put()))) {
    return false;
  }
  // The connection point takes its own reference in Advise, so the guard outlives this local
  // pointer.
  const win::com_ptr<navigation_guard> guard = win::make_com<navigation_guard>();
  if (FAILED(w.events->Advise(static_cast<IDispatch*>(guard.get()), &w.events_cookie))) {
    // Cleared so release_control does not call Unadvise with a cookie that was never given.
    w.events.reset();
    return false;
  }
  return true;
}

void release_control(html_window& w) {
  // Forgotten first, so call_function and resource lookups no longer reach a window being torn
  // down. The events are disconnected and the external object detached before the control is
  // closed, and the site is detached only after the control has let go of it.
  forget(w);
  if (w.events) {
    w.events->Unadvise(w.events_cookie);
    w.events.reset();
  }
  if (w.external) {
    w.external->detach();
  }
  if (w.control) {
    if (const win::com_ptr<IOleInPlaceObject> in_place = w.control.query<IOleInPlaceObject>()) {
      in_place->InPlaceDeactivate();
    }
    w.control->Close(OLECLOSE_NOSAVE);
    w.control->SetClientSite(nullptr);
  }
  if (w.site) {
    w.site->detach();
  }
  w.browser.reset();
  w.control.reset();
  w.site.reset();
  w.external.reset();
}

void fit_control(const html_window& w) {
  if (!w.control) {
    return;
  }
  if (const win::com_ptr<IOleInPlaceObject> in_place = w.control.query<IOleInPlaceObject>()) {
    RECT area{};
    GetClientRect(w.window, &area);
    in_place->SetObjectRects(&area, &area);
  }
}

std::optional<std::intptr_t> handle_message(html_window& w, std::uint32_t message) {
  if (message == WM_SIZE) {
    fit_control(w);
  } else if (message == WM_DESTROY) {
    release_control(w);
    if (w.open) {
      // Cleared before the callback, so a second WM_DESTROY, or one after a failed open, reports
      // nothing.
      w.open = false;
      // A copy runs, so the callback completes even if it reassigns w.callbacks.
      const auto destroyed = w.callbacks.destroyed;
      if (destroyed) {
        destroyed();
      }
    }
  }
  return std::nullopt;
}

void navigate(IWebBrowser2& browser, const std::u16string& address) {
  try {
    // scoped_bstr may throw bad_alloc or hold null; either way nothing is navigated.
    const scoped_bstr target(address);
    if (target.get()) {
      scoped_variant none;
      browser.Navigate(target.get(), &none.get(), &none.get(), &none.get(), &none.get());
    }
  } catch (const std::bad_alloc&) {
    // The window stays open with an empty page, as when the page cannot be loaded.
  }
}

win::com_ptr<IDispatch> page_script(IWebBrowser2& browser) {
  win::com_ptr<IDispatch> document;
  if (FAILED(browser.get_Document(document.put())) || !document) {
    return {};
  }
  const win::com_ptr<IHTMLDocument> html = document.query<IHTMLDocument>();
  win::com_ptr<IDispatch> script;
  if (!html || FAILED(html->get_Script(script.put()))) {
    return {};
  }
  return script;
}

}  // namespace

hwnd open_window(const std::u16string& address, window_callbacks callbacks) {
  try {
    if (!is_archive_address(win::wide(address).c_str()) ||
        !serve_archive_addresses(resource_of_open_windows)) {
      return hwnd();
    }
    auto state = std::make_shared<html_window>();
    state->callbacks = std::move(callbacks);
    const hwnd window =
        create_frame_window([state](hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) noexcept {
          try {
            return handle_message(*state, message);
          } catch (...) {
            return std::optional<std::intptr_t>();
          }
        });
    if (!window) {
      return hwnd();
    }
    state->window = win::native(window);
    bool embedded = false;
    try {
      embedded = embed_control(*state);
      if (embedded) {
        // Listed only after embedding succeeds, so lookups never see a half-built window.
        open_windows().push_back(state);
      }
    } catch (const std::bad_alloc&) {
      embedded = false;
    }
    if (!embedded) {
      // Cleans up whatever embed_control set; the WM_DESTROY that destroy_window brings runs
      // release_control again on the cleared state, and since open is still false no destruction
      // is reported.
      release_control(*state);
      destroy_window(window);
      return hwnd();
    }
    state->open = true;
    navigate(*state->browser, address);
    return window;
  } catch (...) {
    return hwnd();
  }
}

std::optional<value> call_function(hwnd window,
                                   const std::string& name,
                                   const std::vector<value>& arguments) {
  try {
    // Windows that failed to open or have been destroyed are not in the list and give empty.
    const std::shared_ptr<html_window> w = find_open_window(win::native(window));
    if (!w || !w->browser) {
      return std::nullopt;
    }
    const win::com_ptr<IDispatch> script = page_script(*w->browser);
    return script ? call_script_function(*script, name, arguments) : std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace os::html
