#pragma once

#include <cstdint>

#include "base/handle.h"

namespace os {

using hkl = base::handle<struct hkl_tag>;      // keyboard layout handle (HKL)
using hwnd = base::handle<struct hwnd_tag>;    // window handle (HWND)
using hhook = base::handle<struct hhook_tag>;  // installed hook (HHOOK or HWINEVENTHOOK)
using hkey = base::handle<struct hkey_tag>;    // open registry key (HKEY)
using hmodule = base::handle<struct hmodule_tag>;
using hmutex = base::handle<struct hmutex_tag>;  // kernel mutex object
using hicon = base::handle<struct hicon_tag>;
using hmenu = base::handle<struct hmenu_tag>;

using process_id = std::uint32_t;
using thread_id = std::uint32_t;

}  // namespace os
