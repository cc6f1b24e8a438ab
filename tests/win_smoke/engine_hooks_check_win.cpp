#include <windows.h>

#include <string>
#include <vector>

#include "engine/hooks.h"
#include "engine/input_marker.h"
#include "os/input.h"
#include "os/keys.h"
#include "os/processes.h"
#include "pump.h"

// The engine's own hooks on the real system: what the keyboard hook passes on, and real hook events reaching
// `hooks::event_sink`. Every key that SendInput makes is flagged injected, so the keys must pass the keyboard
// hook untouched and make no event; injected mouse buttons are not filtered, so they become events.
namespace smoke {
namespace {

constexpr std::uint16_t vk_f23 = 0x86;
constexpr std::uint16_t vk_f24 = 0x87;

// A key the engine's hook passed on reaches the system, which then reports it held down.
bool held(std::uint16_t vk) {
  return (static_cast<std::uint16_t>(os::async_key_state(vk)) & 0x8000u) != 0;
}

// Presses a key with the given marker, waits until the system holds it (the hooks passed it on) and releases
// it.
bool press_passes(std::uint16_t vk, std::uintptr_t marker) {
  const std::vector<os::keyboard_input> down = {{vk, 0, 0, 0, marker}};
  const std::vector<os::keyboard_input> up = {{vk, 0, os::keyeventf_keyup, 0, marker}};
  if (os::send_input(down) != 1)
    return false;
  const bool passed = pump_until([vk] { return held(vk); }, 3000);
  os::send_input(up);
  pump_until([vk] { return !held(vk); }, 3000);
  return passed;
}

bool click() {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

}  // namespace

std::string engine_hooks_reach_the_event_sink() {
  std::vector<event_core::key_event> keys;
  std::vector<event_core::mouse_event> buttons;
  hooks::event_sink = [&](const event_core::Event* event) {
    if (const auto* key = event_core::exact<event_core::key_event>(event))
      keys.push_back(*key);
    else if (const auto* button = event_core::exact<event_core::mouse_event>(event))
      buttons.push_back(*button);
    return true;
  };
  hooks::keyboard_hook =
      std::make_shared<hooks::windows_hook>(os::wh_keyboard_ll, hooks::keyboard_proc, os::own_module(), 0);
  hooks::mouse_hook =
      std::make_shared<hooks::windows_hook>(os::wh_mouse_ll, hooks::mouse_proc, os::own_module(), 0);

  std::string failure;
  if (!hooks::keyboard_hook->handle || !hooks::mouse_hook->handle) {
    failure = "the hooks could not be installed";
  } else if (!press_passes(vk_f24, injected_input_marker) || !press_passes(vk_f23, 0)) {
    failure = "the keyboard hook did not pass marked and injected keys on";
  } else if (!keys.empty()) {
    failure = "marked or injected keys became key events";
  } else if (!click()) {
    failure = "the mouse buttons could not be sent";
  } else {
    pump_until([&] { return buttons.size() >= 2; }, 3000);
    if (buttons.size() != 2 || buttons[0].action != event_core::key_down ||
        buttons[1].action != event_core::key_up)
      failure = "the mouse buttons did not reach the event sink as a press and a release";
    else if (buttons[0].pid != 0 || !buttons[0].windows.empty())
      failure = "a mouse event carried a process or windows";
  }
  hooks::keyboard_hook.reset();
  hooks::mouse_hook.reset();
  hooks::event_sink = nullptr;
  return failure;
}

}  // namespace smoke
