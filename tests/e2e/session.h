#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "app/routes.h"
#include "base/thread_pool.h"
#include "engine/clipboard.h"
#include "engine/hooks.h"
#include "engine/typing_engine.h"
#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"
#include "kvt/layout/layout_classifier.h"
#include "os/input.h"
#include "os/own_window.h"
#include "os/processes.h"
#include "os/sim/world.h"

namespace e2e {

namespace ks = libkeyboard::sim;

// The program's event path on the simulated desktop, wired as start-up wires it: the three hooks feed
// `hooks::event_sink`, which routes every event to the engine and every action through the executor back to
// it; the clipboard listener reports changes. Every event that passes the sink is recorded with its nesting
// depth.
class session : public ::testing::Test {
 protected:
  struct seen_event {
    std::type_index type;
    int depth;
  };

  void SetUp() override {
    desktop.reset();
    ks::install_layouts({ks::us_english, ks::russian});
    ASSERT_TRUE(ks::wait_for_layout_service());
    editor = desktop.create_app(u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad");

    const route_event_to_engine route{engine, *classifier, context};
    hooks::event_sink = [this, route](const event_core::Event* event) {
      seen.push_back({typeid(*event), depth});
      ++depth;
      const bool pass = route(event);
      --depth;
      return pass;
    };
    hooks::keyboard_hook = context.keyboard_hook =
        std::make_shared<hooks::windows_hook>(os::wh_keyboard_ll, hooks::keyboard_proc, os::own_module(), 0);
    hooks::mouse_hook = context.mouse_hook =
        std::make_shared<hooks::windows_hook>(os::wh_mouse_ll, hooks::mouse_proc, os::own_module(), 0);
    foreground_hook = hooks::win_event_hook::install_foreground();

    os::window_options options;
    options.class_name = u"Kestrune e2e main window";
    options.x = options.y = 0;
    options.width = options.height = 100;
    main_window = os::create_window(options, [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) {
      return std::optional<std::intptr_t>();
    });
    listener.create(main_window);
    seen.clear();
  }

  void TearDown() override {
    foreground_hook.unhook();
    hooks::keyboard_hook.reset();
    hooks::mouse_hook.reset();
    context.keyboard_hook.reset();
    context.mouse_hook.reset();
    hooks::event_sink = nullptr;
  }

  template <class T>
  std::vector<int> depths_of() const {
    std::vector<int> depths;
    for (const auto& e : seen)
      if (e.type == typeid(T))
        depths.push_back(e.depth);
    return depths;
  }

  os::sim::world& desktop = os::sim::desktop();
  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(2);
  std::shared_ptr<LayoutClassifier> classifier =
      std::make_shared<LayoutClassifier>(u"/nonexistent/model.kbm", u"/nonexistent/UserRules", pool);
  action_context context;
  typing_engine engine;
  os::sim::app editor;
  hooks::win_event_hook foreground_hook;
  os::hwnd main_window;
  sysutil::clipboard_listener listener{on_clipboard_update{engine.context_machine()}};
  std::vector<seen_event> seen;
  int depth = 0;
};

}  // namespace e2e
