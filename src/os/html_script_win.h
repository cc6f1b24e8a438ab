#pragma once

#include <windows.h>

#include <oaidl.h>

#include <optional>
#include <string>
#include <vector>

#include "os/html_engine.h"

namespace os::html {

// Calls a function of a page's script object by a dotted name ("API.set_version"): each name but the last is
// read as a property holding an object, the last is called as a method of the object before it with the
// arguments. Empty when a name is missing, a property holds no object, or the call fails.
std::optional<value> call_script_function(IDispatch& script,
                                          const std::string& name,
                                          const std::vector<value>& arguments);

}  // namespace os::html
