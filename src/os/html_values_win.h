#pragma once

#include <windows.h>

#include <oaidl.h>

#include <string>
#include <vector>

#include "os/html_engine.h"

// Script values between the program and the browser control's automation calls.
namespace os::html {

// The variant a by-reference variant stands for, through any number of references; the variant itself
// otherwise.
const VARIANT& read_through(const VARIANT& variant);

// A page's argument or result as the program takes it: booleans, whole numbers that fit 32 bits (also when
// given as floating point), text; anything else is empty. By-reference variants are read through.
value from_variant(const VARIANT& variant);
// A new variant holding the value (VT_EMPTY, VT_BOOL, VT_I4 or VT_BSTR); false when the text could not be
// allocated, the variant then staying empty. The caller clears it.
bool to_variant(const value& source, VARIANT& variant);

// One variant owned for an automation call's result, cleared when it goes.
class scoped_variant {
 public:
  scoped_variant() { VariantInit(&variant_); }
  scoped_variant(const scoped_variant&) = delete;
  scoped_variant& operator=(const scoped_variant&) = delete;
  ~scoped_variant() { VariantClear(&variant_); }
  VARIANT& get() { return variant_; }

 private:
  VARIANT variant_;
};

// A text owned as a BSTR, freed when it goes; null when it could not be allocated.
class scoped_bstr {
 public:
  explicit scoped_bstr(const std::u16string& text);
  scoped_bstr(const scoped_bstr&) = delete;
  scoped_bstr& operator=(const scoped_bstr&) = delete;
  ~scoped_bstr() { SysFreeString(text_); }
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// Owns variants handed to an automation call and clears them when it goes.
class variant_list {
 public:
  variant_list() = default;
  variant_list(const variant_list&) = delete;
  variant_list& operator=(const variant_list&) = delete;
  ~variant_list();

  // The arguments in the order automation expects them, the last first; false when one could not be made.
  bool set_arguments(const std::vector<value>& arguments);
  VARIANT* data() { return items_.data(); }
  UINT size() const { return static_cast<UINT>(items_.size()); }

 private:
  void clear();
  std::vector<VARIANT> items_;
};

// The arguments of an automation call in the order the page wrote them.
std::vector<value> arguments_of(const DISPPARAMS& parameters);

}  // namespace os::html
