#include "engine/deferred_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "os/message_loop.h"
#include "os/messages.h"
#include "os/sim/world.h"

namespace {

using namespace std::chrono_literals;

class deferred_call : public ::testing::Test {
 protected:
  void SetUp() override { os::sim::desktop().reset(); }
  static os::sim::world& desk() { return os::sim::desktop(); }
};

TEST_F(deferred_call, RunsOnceAfterItsDelayFromTheMessageLoop) {
  int runs = 0;
  sysutil::call_later(75ms, [&] { ++runs; });
  desk().advance(74);
  EXPECT_EQ(runs, 0);
  desk().advance(1);
  EXPECT_EQ(runs, 1);
  desk().advance(1000);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(desk().timer_count(), 0u);
}

TEST_F(deferred_call, ATimerMessageForAnIdAlreadyHandledDoesNothing) {
  int runs = 0;
  sysutil::call_later(10ms, [&] { ++runs; });
  desk().advance(10);
  for (std::uintptr_t id = 1; id < 0x20000; id += 0x1000) {
    sysutil::call_later_timer_proc(os::hwnd{}, os::wm_timer, id, 0);
  }
  EXPECT_EQ(runs, 1);
}

TEST_F(deferred_call, ACallbackMayScheduleAnother) {
  std::vector<std::uint64_t> times;
  sysutil::call_later(100ms, [&] {
    times.push_back(desk().now_ms());
    sysutil::call_later(200ms, [&] { times.push_back(desk().now_ms()); });
  });
  desk().advance(1000);
  EXPECT_EQ(times, (std::vector<std::uint64_t>{10100, 10300}));
}

TEST_F(deferred_call, ARefusedTimerDropsTheCallable) {
  auto witness = std::make_shared<int>(0);
  desk().refuse_timers(1);
  sysutil::call_later(10ms, [witness] { ++*witness; });
  EXPECT_EQ(witness.use_count(), 1);  // nothing keeps the callable
  desk().advance(100);
  EXPECT_EQ(*witness, 0);
  EXPECT_EQ(desk().timer_count(), 0u);
}

TEST_F(deferred_call, AnErrorOfTheCallbackStaysInsideTheTimerProcedure) {
  int after = 0;
  sysutil::call_later(10ms, [] { throw std::runtime_error("callback failed"); });
  sysutil::call_later(20ms, [&] { ++after; });
  EXPECT_NO_THROW(desk().advance(30));
  EXPECT_EQ(after, 1);
}

}  // namespace
