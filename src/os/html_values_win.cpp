/*
 * Converts between the engine's value type and COM VARIANTs in both directions, keeping bools,
 * 32-bit integers and UTF-16 strings. variant_list owns the VARIANTs it builds for outgoing calls,
 * and arguments_of reads incoming ones. Both reverse the order, because IDispatch passes the last
 * argument first.
 */
#include "os/html_values_win.h"

#include <cmath>
#include <limits>

#include "os/win_conversions_win.h"

namespace os::html {
namespace {

// A double becomes an integer only when it is whole and within int32 range: 3.0 gives 3, while
// 2.5, 3e9, NaN and infinities give the default value.
value whole_number(double number) {
  const bool fits = std::isfinite(number) && number == std::trunc(number) &&
                    number >= std::numeric_limits<std::int32_t>::min() &&
                    number <= std::numeric_limits<std::int32_t>::max();
  return fits ? value(static_cast<std::int32_t>(number)) : value();
}

BSTR allocate(const std::u16string& text) {
  const std::wstring wide = win::wide(text);
  // Allocated by length, so embedded null characters survive; the result is null when allocation
  // fails.
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace

const VARIANT& read_through(const VARIANT& variant) {
  const VARIANT* current = &variant;
  // Follows chains of by-reference VARIANTs; a null pointer stops the walk at the by-reference
  // one.
  while (current->vt == (VT_BYREF | VT_VARIANT) && current->pvarVal) {
    current = current->pvarVal;
  }
  return *current;
}

scoped_bstr::scoped_bstr(const std::u16string& text) : text_(allocate(text)) {}

value from_variant(const VARIANT& variant) {
  const VARIANT& v = read_through(variant);
  switch (v.vt) {
    case VT_BOOL:
      return v.boolVal != VARIANT_FALSE;
    case VT_I4:
      return static_cast<std::int32_t>(v.lVal);
    case VT_I2:
      return static_cast<std::int32_t>(v.iVal);
    case VT_UI1:
      return static_cast<std::int32_t>(v.bVal);
    case VT_R8:
      return whole_number(v.dblVal);
    case VT_BSTR:
      return v.bstrVal ? win::u16(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
    default:
      return std::monostate{};
  }
}

// Any alternative other than bool, int32 or string leaves the variant VT_EMPTY and still succeeds;
// only a failed string allocation returns false.
bool to_variant(const value& source, VARIANT& variant) {
  VariantInit(&variant);
  if (const bool* flag = std::get_if<bool>(&source)) {
    variant.vt = VT_BOOL;
    variant.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (const std::int32_t* number = std::get_if<std::int32_t>(&source)) {
    variant.vt = VT_I4;
    variant.lVal = *number;
  } else if (const std::u16string* text = std::get_if<std::u16string>(&source)) {
    BSTR bstr = allocate(*text);
    if (!bstr) {
      return false;
    }
    variant.vt = VT_BSTR;
    variant.bstrVal = bstr;
  }
  return true;
}

variant_list::~variant_list() {
  clear();
}

void variant_list::clear() {
  for (VARIANT& item : items_) {
    VariantClear(&item);
  }
  items_.clear();
}

bool variant_list::set_arguments(const std::vector<value>& arguments) {
  clear();
  // Every item is set up first, so clear() after a failure finds valid empty variants in the
  // places not yet filled. Arguments a, b, c are stored as c, b, a.
  items_.resize(arguments.size());
  for (VARIANT& item : items_) {
    VariantInit(&item);
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!to_variant(arguments[i], items_[arguments.size() - 1 - i])) {
      clear();
      return false;
    }
  }
  return true;
}

std::vector<value> arguments_of(const DISPPARAMS& parameters) {
  std::vector<value> arguments;
  if (!parameters.rgvarg) {
    return arguments;
  }
  arguments.reserve(parameters.cArgs);
  // Reads from the end back: cArgs 3 with rgvarg holding c, b, a gives a, b, c.
  for (UINT i = parameters.cArgs; i > 0; --i) {
    arguments.push_back(from_variant(parameters.rgvarg[i - 1]));
  }
  return arguments;
}

}  // namespace os::html
