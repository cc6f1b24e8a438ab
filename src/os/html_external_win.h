#pragma once

#include <windows.h>

#include <oaidl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/com_object_win.h"
#include "os/html_engine.h"

// The page's window.external: the bridge from the page's script to its window and to the program.
namespace os::html {

class external_dispatch : public win::com_object<IDispatch> {
 public:
  using script_handler = std::function<std::optional<value>(const std::string&, const std::vector<value>&)>;
  using address_handler = std::function<void(const std::u16string&)>;

  external_dispatch(HWND window, script_handler script_call, address_handler open_address);

  // Cuts the bridge when the window goes: later calls are not handled.
  void detach();

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE
  GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id,
                                   REFIID iid,
                                   LCID locale,
                                   WORD flags,
                                   DISPPARAMS* parameters,
                                   VARIANT* result,
                                   EXCEPINFO* exception,
                                   UINT* argument_error) override;

 private:
  std::optional<value> call(const std::string& name, const std::vector<value>& arguments);
  std::optional<value> window_operation(const std::string& name, const std::vector<value>& arguments);

  HWND window_;
  script_handler script_call_;
  address_handler open_address_;
  // Every name the page asked for; a name's DISPID is its place here plus one.
  std::vector<std::string> names_;
};

}  // namespace os::html
