#include <windows.h>

#include <exdispid.h>
#include <oaidl.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "os/com_object_win.h"
#include "os/html_external_win.h"
#include "os/html_script_win.h"
#include "os/html_site_win.h"
#include "os/html_values_win.h"
#include "os/own_window.h"
#include "pump.h"

// The two directions between a page and the program, driven as the browser control drives them: the page's
// calls of window.external, and the program's calls of the page's functions through its script object; and
// the control's navigation events, which only archive addresses pass.
namespace smoke {
namespace {

using os::html::value;

VARIANT boolean(bool flag) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT number(std::int32_t n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

VARIANT real(double n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = n;
  return v;
}

VARIANT text(const wchar_t* t) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(t);
  return v;
}

struct call_outcome {
  HRESULT result = E_FAIL;
  std::optional<value> answer;
};

// Calls a member by name as a page's script does: the arguments given in the page's order, handed over last
// first. The call owns the arguments and clears them.
call_outcome call(IDispatch& object, const wchar_t* name, std::vector<VARIANT> arguments) {
  std::wstring member(name);
  LPOLESTR names[] = {member.data()};
  DISPID id = DISPID_UNKNOWN;
  call_outcome outcome;
  outcome.result = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  if (SUCCEEDED(outcome.result)) {
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VARIANT result;
    VariantInit(&result);
    outcome.result = object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result,
                                   nullptr, nullptr);
    if (SUCCEEDED(outcome.result)) {
      outcome.answer = os::html::from_variant(result);
    }
    VariantClear(&result);
  }
  for (VARIANT& argument : arguments) {
    VariantClear(&argument);
  }
  return outcome;
}

struct recorded_call {
  std::string name;
  std::vector<value> arguments;
};

std::string check_script_calls(IDispatch& external, const std::vector<recorded_call>& calls) {
  struct script_case {
    const wchar_t* name;
    std::vector<VARIANT> arguments;
    std::vector<value> expected;
  };
  VARIANT by_reference;
  VariantInit(&by_reference);
  VARIANT referred = number(9);
  by_reference.vt = VT_BYREF | VT_VARIANT;
  by_reference.pvarVal = &referred;
  VARIANT small;
  VariantInit(&small);
  small.vt = VT_I2;
  small.iVal = -3;
  VARIANT byte;
  VariantInit(&byte);
  byte.vt = VT_UI1;
  byte.bVal = 200;
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  std::vector<script_case> cases = {
      {L"on_load", {}, {}},
      {L"did_toggle_autoswitch", {boolean(true)}, {true}},
      {L"report_analytics_event",
       {text(L"Settings"), text(L"\u0442\u0435\u043a\u0441\u0442")},
       {std::u16string(u"Settings"), std::u16string(u"\u0442\u0435\u043a\u0441\u0442")}},
      {L"numbers",
       {real(2.0), real(2.5), real(1e12), small, byte, by_reference, null},
       {2, std::monostate{}, std::monostate{}, -3, 200, 9, std::monostate{}}},
  };
  for (script_case& c : cases) {
    const std::size_t before = calls.size();
    const call_outcome outcome = call(external, c.name, std::move(c.arguments));
    if (outcome.result != S_OK || outcome.answer != std::optional<value>(true)) {
      return "a handled page call did not answer true";
    }
    if (calls.size() != before + 1 || calls.back().arguments != c.expected) {
      return "a page call reached the program with other arguments";
    }
  }
  if (call(external, L"not_known", {}).result != DISP_E_MEMBERNOTFOUND) {
    return "a call the program does not handle was not reported as an unknown member";
  }
  return {};
}

std::string check_window_operations(IDispatch& external,
                                    HWND window,
                                    const std::vector<recorded_call>& calls,
                                    const std::vector<std::u16string>& opened) {
  if (call(external, L"move_window", {number(40), number(30), number(320), number(200)}).result != S_OK) {
    return "move_window was not handled";
  }
  RECT area{};
  GetClientRect(window, &area);
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  if (corner.x != 40 || corner.y != 30 || area.right != 320 || area.bottom != 200) {
    return "move_window did not place the client area";
  }
  if (call(external, L"move_window", {number(1), number(2)}).result != DISP_E_MEMBERNOTFOUND) {
    return "move_window with two arguments was handled";
  }
  call(external, L"show_window", {});
  if (!IsWindowVisible(window)) {
    return "show_window did not show the window";
  }
  call(external, L"set_topmost", {boolean(true)});
  const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  call(external, L"set_topmost", {boolean(false)});
  if (!topmost || (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
    return "set_topmost did not set and clear the flag";
  }
  call(external, L"open_address", {text(L"https://example.com/")});
  if (opened != std::vector<std::u16string>{u"https://example.com/"}) {
    return "open_address did not reach the program's opener";
  }
  if (!calls.empty() && calls.back().name != "numbers") {
    return "a window operation reached the program's script-call handler";
  }
  if (call(external, L"close_window", {}).result != S_OK ||
      !pump_until([window] { return !IsWindow(window); }, 1000)) {
    return "close_window did not destroy the window";
  }
  return {};
}

// A page script's objects: members that hold objects, and methods that record what they were given.
class script_object : public os::win::com_object<IDispatch> {
 public:
  struct method_call {
    std::string name;
    std::vector<value> arguments;
  };

  void add_object(const std::wstring& name, os::win::com_ptr<script_object> object) {
    members_.push_back({name, std::move(object)});
  }
  void add_method(const std::wstring& name) { members_.push_back({name, {}}); }
  const std::vector<method_call>& calls() const { return calls_; }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].name == names[0]) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id,
                                   REFIID,
                                   LCID,
                                   WORD flags,
                                   DISPPARAMS* parameters,
                                   VARIANT* result,
                                   EXCEPINFO*,
                                   UINT*) override {
    if (id < 1 || static_cast<std::size_t>(id) > members_.size()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    const member& m = members_[static_cast<std::size_t>(id) - 1];
    if (m.object) {
      if (flags != DISPATCH_PROPERTYGET) {
        return DISP_E_MEMBERNOTFOUND;
      }
      result->vt = VT_DISPATCH;
      result->pdispVal = os::win::com_ptr<IDispatch>(m.object.get()).release();
      return S_OK;
    }
    if (flags != DISPATCH_METHOD) {
      return DISP_E_MEMBERNOTFOUND;
    }
    method_call made{std::string(m.name.begin(), m.name.end()), {}};
    for (UINT i = parameters->cArgs; i > 0; --i) {
      made.arguments.push_back(os::html::from_variant(parameters->rgvarg[i - 1]));
    }
    calls_.push_back(made);
    result->vt = VT_I4;
    result->lVal = static_cast<LONG>(calls_.size());
    return S_OK;
  }

 private:
  struct member {
    std::wstring name;
    os::win::com_ptr<script_object> object;
  };
  std::vector<member> members_;
  std::vector<method_call> calls_;
};

// Whether the guard cancels an event of the control with the given parameters (in the event's order); the
// flag is the cancel parameter's place there.
bool cancels(IDispatch& guard, DISPID event, std::vector<VARIANT> parameters, std::size_t flag) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  parameters[flag].vt = VT_BYREF | VT_BOOL;
  parameters[flag].pboolVal = &cancel;
  std::vector<VARIANT> reversed(parameters.rbegin(), parameters.rend());
  DISPPARAMS given{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  guard.Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &given, nullptr, nullptr, nullptr);
  return cancel != VARIANT_FALSE;
}

VARIANT empty() {
  VARIANT v;
  VariantInit(&v);
  return v;
}

}  // namespace

std::string navigations_leave_only_for_the_archive() {
  const auto guard = os::win::make_com<os::html::navigation_guard>();
  struct navigation_case {
    const wchar_t* address;
    bool allowed;
  };
  const navigation_case cases[] = {
      {L"this://app/dashboard.htm", true},   {L"this://app//common/close.svg", true},
      {L"https://example.com/", false},      {L"THIS://app/dashboard.htm", false},
      {L"this://apps/dashboard.htm", false}, {L"about:blank", false},
      {L"javascript:void(0)", false},        {L"file:///C:/Windows/win.ini", false},
  };
  for (const navigation_case& c : cases) {
    VARIANT address = text(c.address);
    VARIANT address_reference = empty();
    address_reference.vt = VT_BYREF | VT_VARIANT;
    address_reference.pvarVal = &address;
    const bool cancelled =
        cancels(*guard, DISPID_BEFORENAVIGATE2,
                {empty(), address_reference, empty(), empty(), empty(), empty(), empty()}, 6);
    VariantClear(&address);
    if (cancelled == c.allowed) {
      return std::string(c.allowed ? "an archive navigation was cancelled"
                                   : "a navigation away was let through");
    }
  }
  if (!cancels(*guard, DISPID_NEWWINDOW3, {empty(), empty(), empty(), empty(), empty()}, 1) ||
      !cancels(*guard, DISPID_NEWWINDOW2, {empty(), empty()}, 1)) {
    return "a new window was let open";
  }
  return {};
}

std::string page_calls_reach_the_window_and_the_program() {
  os::window_options options;
  options.class_name = u"KestruneSmokePageBridge";
  options.style = WS_POPUP;
  options.x = 0;
  options.y = 0;
  options.width = 100;
  options.height = 100;
  const os::hwnd window = os::create_window(
      options,
      [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) { return std::optional<std::intptr_t>(); });
  if (!window) {
    return "the window could not be made";
  }
  const HWND native = reinterpret_cast<HWND>(window.value());
  std::vector<recorded_call> calls;
  std::vector<std::u16string> opened;
  const auto external = os::win::make_com<os::html::external_dispatch>(
      native,
      [&calls](const std::string& name, const std::vector<value>& arguments) -> std::optional<value> {
        if (name == "not_known") {
          return std::nullopt;
        }
        calls.push_back({name, arguments});
        return true;
      },
      [&opened](const std::u16string& address) { opened.push_back(address); });
  std::string failure = check_script_calls(*external, calls);
  if (failure.empty()) {
    failure = check_window_operations(*external, native, calls, opened);
  }
  external->detach();
  if (failure.empty() && call(*external, L"on_load", {}).result != DISP_E_MEMBERNOTFOUND) {
    failure = "a call after the window went was handled";
  }
  if (IsWindow(native)) {
    os::destroy_window(window);
  }
  return failure;
}

std::string page_functions_are_called_by_dotted_names() {
  const auto script = os::win::make_com<script_object>();
  const auto api = os::win::make_com<script_object>();
  api->add_method(L"set_version");
  script->add_object(L"API", api);
  script->add_method(L"plain");
  const std::vector<value> arguments = {std::u16string(u"2020.2.20.1"), std::u16string(u"Corporate"), true,
                                        7};
  if (os::html::call_script_function(*script, "API.set_version", arguments) != std::optional<value>(1)) {
    return "the dotted call gave no result";
  }
  if (api->calls().size() != 1 || api->calls()[0].arguments != arguments) {
    return "the page function got other arguments";
  }
  if (os::html::call_script_function(*script, "plain", {}) != std::optional<value>(1)) {
    return "an undotted call gave no result";
  }
  for (const char* missing : {"API.missing", "Missing.set_version", "plain.set_version", "API."}) {
    if (os::html::call_script_function(*script, missing, {})) {
      return std::string("a call of a missing function answered: ") + missing;
    }
  }
  return {};
}

}  // namespace smoke
