#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "engine/events.h"
#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/processes.h"
#include "os/sim/world.h"

namespace engine_test {

namespace ks = libkeyboard::sim;

// A fresh simulated desktop with our layout modules installed, and the process-wide layout service following
// them. The process-wide sources made before the layouts came (on an earlier desktop, or on this one by the
// layout service's watcher) are forgotten.
class layouts_test : public ::testing::Test {
 protected:
  void SetUp() override { desktop.reset(); }

  void install(const std::vector<os::hkl>& layouts) {
    ks::install_layouts(layouts);
    libkeyboard::forget_input_sources();
    ASSERT_TRUE(ks::wait_for_layout_service());
    ASSERT_EQ(installed(), layouts);
  }

  static std::vector<os::hkl> installed() {
    std::vector<os::hkl> layouts;
    for (const auto& source : get_layout_service()->get_layouts())
      layouts.push_back(source->hkl());
    return layouts;
  }

  // The key events of typing the text in a layout: each character's key with Shift where the layout needs it.
  static std::vector<event_core::key_event> keys_for(const std::u16string& text, os::hkl layout) {
    const auto source = libkeyboard::get_input_source(layout);
    std::vector<event_core::key_event> keys;
    for (const char16_t c : text) {
      const auto vk = source->vk_for_char(c);
      EXPECT_TRUE(vk) << "no key types " << static_cast<int>(c);
      if (!vk)
        continue;
      const auto scan = source->scan_for_vk(libkeyboard::keystroke{vk->code, 0, 0});
      event_core::key_event key;
      key.vk = vk->code;
      key.scan_code = scan ? scan->code : 0;
      key.layout = layout;
      key.modifiers =
          (vk->modifiers & libkeyboard::kbdshift) ? std::uint32_t{event_core::modifier_shift} : 0u;
      key.action = event_core::key_down;
      keys.push_back(key);
      key.action = event_core::key_up;
      keys.push_back(key);
    }
    return keys;
  }

  static event_core::key_event key(std::uint32_t vk,
                                   std::uint32_t scan,
                                   std::uint8_t action,
                                   os::hkl layout,
                                   std::uint32_t modifiers = 0) {
    event_core::key_event event;
    event.vk = vk;
    event.scan_code = scan;
    event.action = action;
    event.layout = layout;
    event.modifiers = modifiers;
    return event;
  }

  // The key as the hook takes it in while `app` has the focus.
  static event_core::key_event in_app(event_core::key_event key, const os::sim::app& app) {
    key.pid = app.process;
    key.windows.add(app.window);
    key.process_path = os::process_image_path(app.process);
    return key;
  }

  os::sim::world& desktop = os::sim::desktop();
};

}  // namespace engine_test
