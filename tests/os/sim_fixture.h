#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "os/input.h"
#include "os/sim/world.h"

// Each test starts on a fresh desktop with one hook procedure whose behaviour the test sets.
class sim_test : public ::testing::Test {
 protected:
  using keyboard_behaviour =
      std::function<std::intptr_t(std::uintptr_t message, const os::keyboard_hook_record&)>;

  void SetUp() override {
    os::sim::desktop().reset();
    behaviour() = nullptr;
    seen().clear();
  }
  void TearDown() override { behaviour() = nullptr; }

  static os::sim::world& desk() { return os::sim::desktop(); }

  // What the hook received, in order.
  static std::vector<os::keyboard_hook_record>& seen() {
    static std::vector<os::keyboard_hook_record> records;
    return records;
  }
  static keyboard_behaviour& behaviour() {
    static keyboard_behaviour b;
    return b;
  }
  static os::hhook& installed() {
    static os::hhook hook;
    return hook;
  }

  // Records every key, then answers as the behaviour says; without one it passes the key on.
  static std::intptr_t keyboard_proc(int code, std::uintptr_t wparam, std::intptr_t lparam) {
    const auto& record = *reinterpret_cast<const os::keyboard_hook_record*>(lparam);
    seen().push_back(record);
    if (code == os::hc_action && behaviour()) {
      return behaviour()(wparam, record);
    }
    return os::call_next_hook(installed(), code, wparam, lparam);
  }

  static os::hhook install(keyboard_behaviour b = nullptr) {
    behaviour() = std::move(b);
    installed() = os::set_windows_hook(os::wh_keyboard_ll, keyboard_proc, os::hmodule{}, 0);
    return installed();
  }
};
