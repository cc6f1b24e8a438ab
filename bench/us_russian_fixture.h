#pragma once

#include <gtest/gtest.h>

#include "keyboard/input_source.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/sim/world.h"

// A fresh simulated desktop with the US and Russian layouts installed, and their input sources.
class us_russian_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    os::sim::desktop().reset();
    libkeyboard::sim::install_layouts({libkeyboard::sim::us_english, libkeyboard::sim::russian});
    us = libkeyboard::get_input_source(libkeyboard::sim::us_english);
    ru = libkeyboard::get_input_source(libkeyboard::sim::russian);
    ASSERT_TRUE(us && us->is_valid() && ru && ru->is_valid());
  }

  libkeyboard::input_source_ptr us, ru;
};
