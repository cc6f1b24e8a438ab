/*
 * Calls a function of a page's script through IDispatch by a dotted path. member_id turns each
 * name into a DISPID, and property_object reads each leading part as an object-valued property.
 * call_method then invokes the last part with arguments built by variant_list and converts its
 * result with from_variant.
 */
#include "os/html_script_win.h"

#include "base/utf.h"
#include "os/com_object_win.h"
#include "os/html_values_win.h"
#include "os/win_conversions_win.h"

namespace os::html {
namespace {

std::optional<DISPID> member_id(IDispatch& object, const std::string& name) {
  std::wstring wide = win::wide(base::utf8_to_utf16(name));
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return std::nullopt;
  }
  return id;
}

win::com_ptr<IDispatch> property_object(IDispatch& object, const std::string& name) {
  const std::optional<DISPID> id = member_id(object, name);
  if (!id) {
    return {};
  }
  // A property read takes no arguments. A result that is not an object, like a failed read, ends
  // the walk with a null pointer.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  scoped_variant result;
  if (FAILED(object.Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result.get(),
                           nullptr, nullptr)) ||
      result.get().vt != VT_DISPATCH) {
    return {};
  }
  return win::com_ptr<IDispatch>(result.get().pdispVal);
}

std::optional<value> call_method(IDispatch& object,
                                 const std::string& name,
                                 const std::vector<value>& arguments) {
  const std::optional<DISPID> id = member_id(object, name);
  variant_list list;
  if (!id || !list.set_arguments(arguments)) {
    return std::nullopt;
  }
  // variant_list has stored the arguments last first, as IDispatch expects; no named arguments are
  // passed.
  DISPPARAMS parameters{list.data(), nullptr, list.size(), 0};
  scoped_variant result;
  if (FAILED(object.Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result.get(),
                           nullptr, nullptr))) {
    return std::nullopt;
  }
  return from_variant(result.get());
}

}  // namespace

std::optional<value> call_script_function(IDispatch& script,
                                          const std::string& name,
                                          const std::vector<value>& arguments) {
  win::com_ptr<IDispatch> object(&script);
  std::size_t start = 0;
  // For "API.set_version" the first dot is at 3, so "API" is read as a property and start becomes
  // 4. No dot follows, the loop ends, and "set_version" is called on that object. A name with no
  // dot is called on the script itself.
  for (std::size_t dot = name.find('.'); object && dot != std::string::npos; dot = name.find('.', start)) {
    object = property_object(*object, name.substr(start, dot - start));
    start = dot + 1;
  }
  if (!object) {
    return std::nullopt;
  }
  return call_method(*object, name.substr(start), arguments);
}

}  // namespace os::html
