#include "os/input.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>

#include "os/win_conversions_win.h"

namespace os {
namespace {

static_assert(sizeof(keyboard_hook_record) == sizeof(KBDLLHOOKSTRUCT));
static_assert(offsetof(keyboard_hook_record, extra_info) == offsetof(KBDLLHOOKSTRUCT, dwExtraInfo));
static_assert(sizeof(mouse_hook_record) == sizeof(MSLLHOOKSTRUCT));
static_assert(offsetof(mouse_hook_record, extra_info) == offsetof(MSLLHOOKSTRUCT, dwExtraInfo));

// Hook procedures of the layer have no calling convention of their own, so each supported hook kind has one
// system-facing procedure that forwards to the procedure installed for that kind.
template <int Id>
std::atomic<hook_proc> installed_proc{nullptr};

template <int Id>
LRESULT CALLBACK forward_hook(int code, WPARAM wparam, LPARAM lparam) {
  return installed_proc<Id>.load()(code, wparam, lparam);
}

struct hook_kind {
  std::atomic<hook_proc>* proc = nullptr;
  HOOKPROC forward = nullptr;
};

hook_kind supported_kind(int id) {
  switch (id) {
    case wh_keyboard_ll:
      return {&installed_proc<wh_keyboard_ll>, forward_hook<wh_keyboard_ll>};
    case wh_mouse_ll:
      return {&installed_proc<wh_mouse_ll>, forward_hook<wh_mouse_ll>};
    default:
      return {};
  }
}

// WinEvent procedures are told which hook called them, so any number can be installed.
std::mutex win_event_mutex;
std::map<HWINEVENTHOOK, win_event_proc> win_event_procs;

void CALLBACK forward_win_event(HWINEVENTHOOK hook,
                                DWORD event,
                                HWND window,
                                LONG object_id,
                                LONG child_id,
                                DWORD thread,
                                DWORD time) {
  win_event_proc proc = nullptr;
  {
    std::lock_guard<std::mutex> lock(win_event_mutex);
    auto found = win_event_procs.find(hook);
    if (found != win_event_procs.end()) {
      proc = found->second;
    }
  }
  if (proc) {
    proc(win::from_native<hhook>(hook), event, win::from_native<hwnd>(window), object_id, child_id, thread,
         time);
  }
}

}  // namespace

hhook set_windows_hook(int id, hook_proc proc, hmodule module, thread_id thread) {
  const hook_kind kind = supported_kind(id);
  if (!kind.proc || !proc) {
    return hhook();
  }
  kind.proc->store(proc);
  return win::from_native<hhook>(SetWindowsHookExW(id, kind.forward, win::native(module), thread));
}

bool unhook_windows_hook(hhook hook) {
  return UnhookWindowsHookEx(win::native(hook)) != FALSE;
}

std::intptr_t call_next_hook(hhook hook, int code, std::uintptr_t wparam, std::intptr_t lparam) {
  return CallNextHookEx(win::native(hook), code, wparam, lparam);
}

hhook set_win_event_hook(std::uint32_t event_min,
                         std::uint32_t event_max,
                         win_event_proc proc,
                         process_id process,
                         thread_id thread,
                         std::uint32_t flags) {
  if (!proc) {
    return hhook();
  }
  // The lock is held across the call so that no event can look the hook up before it is recorded.
  std::lock_guard<std::mutex> lock(win_event_mutex);
  HWINEVENTHOOK hook =
      SetWinEventHook(event_min, event_max, nullptr, forward_win_event, process, thread, flags);
  if (!hook) {
    return hhook();
  }
  win_event_procs[hook] = proc;
  return win::from_native<hhook>(hook);
}

bool unhook_win_event(hhook hook) {
  auto native = win::to_native<HWINEVENTHOOK>(hook);
  const bool done = UnhookWinEvent(native) != FALSE;
  if (done) {
    std::lock_guard<std::mutex> lock(win_event_mutex);
    win_event_procs.erase(native);
  }
  return done;
}

std::uint32_t send_input(const std::vector<keyboard_input>& inputs) {
  if (inputs.empty()) {
    return 0;
  }
  std::vector<INPUT> records(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    records[i].type = INPUT_KEYBOARD;
    records[i].ki.wVk = inputs[i].vk;
    records[i].ki.wScan = inputs[i].scan;
    records[i].ki.dwFlags = inputs[i].flags;
    records[i].ki.time = inputs[i].time;
    records[i].ki.dwExtraInfo = inputs[i].extra_info;
  }
  return SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
}

std::int16_t async_key_state(std::uint32_t vk) {
  return GetAsyncKeyState(static_cast<int>(vk));
}

std::int16_t key_state(std::uint32_t vk) {
  return GetKeyState(static_cast<int>(vk));
}

std::uint32_t map_virtual_key(std::uint32_t code, std::uint32_t map_type) {
  return MapVirtualKeyW(code, map_type);
}

std::uint32_t map_virtual_key_ex(std::uint32_t code, std::uint32_t map_type, hkl layout) {
  return MapVirtualKeyExW(code, map_type, win::native(layout));
}

}  // namespace os
