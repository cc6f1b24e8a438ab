#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "keyboard/sim/sim_layouts.h"
#include "os/sim/world.h"

namespace keyboard_test {

// A fresh simulated desktop for each test.
class desktop_test : public ::testing::Test {
 protected:
  void SetUp() override { os::sim::desktop().reset(); }

  // Installs our layouts for the test. The process-wide sources made before, on an earlier desktop or on this
  // one before its layouts came (by the layout service's watcher among others), are forgotten.
  static void install(const std::vector<os::hkl>& layouts) {
    libkeyboard::sim::install_layouts(layouts);
    libkeyboard::forget_input_sources();
  }
  os::sim::world& desktop() { return os::sim::desktop(); }

  // Moves the virtual clock on until a condition made on another thread holds (or a generous bound passes).
  bool advance_until(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) {
        return true;
      }
      desktop().advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

}  // namespace keyboard_test
