#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "keyboard/sim/sim_layouts.h"
#include "os/sim/world.h"

namespace keyboard_test {

// A fresh simulated desktop for each test.
class desktop_test : public ::testing::Test {
 protected:
  void SetUp() override { os::sim::desktop().reset(); }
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
