/*
 * Tests ThreadPool through the futures that enqueue returns. The cases cover job order with one
 * worker, results and exceptions passed through futures, two workers running jobs at once, and
 * shutdown running queued jobs before it refuses new ones. A last case checks that leaving the
 * pool's scope still finishes the jobs it holds.
 */
#include "base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Guards against a hang if the pool loses a job; it bounds no timing.
constexpr auto no_hang = 30s;

TEST(ThreadPool, OneWorkerRunsJobsInOrderOfSubmission) {
  ThreadPool pool(1);
  std::vector<int> order;
  std::vector<std::future<void>> done;
  // order is written without a lock because the single worker runs jobs one after another; each
  // f.get() makes those writes visible to this thread before the comparison.
  for (int i = 0; i < 50; ++i)
    done.push_back(pool.enqueue([&order, i] { order.push_back(i); }));
  for (auto& f : done)
    f.get();
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i)
    expected[i] = i;
  EXPECT_EQ(order, expected);
}

TEST(ThreadPool, FuturesCarryResultsAndErrors) {
  ThreadPool pool(2);
  auto sum = pool.enqueue([](int a, int b) { return a + b; }, 2, 3);
  // The string is move-only, so enqueue has to move its extra arguments into the job rather than
  // copy them.
  auto moved = pool.enqueue([](std::unique_ptr<std::string> s) { return *s + "!"; },
                            std::make_unique<std::string>("done"));
  // The thrown error has to reach this future; the job queued after it checks that the worker
  // keeps running jobs.
  auto failing = pool.enqueue([]() -> int { throw std::logic_error("job failed"); });
  auto after = pool.enqueue([] { return std::string("still running"); });

  EXPECT_EQ(sum.get(), 5);
  EXPECT_EQ(moved.get(), "done!");
  try {
    failing.get();
    ADD_FAILURE() << "the job's error did not reach its future";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "job failed");
  }
  EXPECT_EQ(after.get(), "still running");
}

TEST(ThreadPool, TwoWorkersRunJobsAtTheSameTime) {
  ThreadPool pool(2);
  std::promise<void> first_started, second_started;
  auto first = pool.enqueue([&] {
    first_started.set_value();
    // Each job waits for the other's start signal, so both return true only if two workers ran
    // them at once; a single worker would time out after no_hang and give false.
    return second_started.get_future().wait_for(no_hang) == std::future_status::ready;
  });
  auto second = pool.enqueue([&] {
    second_started.set_value();
    return first_started.get_future().wait_for(no_hang) == std::future_status::ready;
  });
  EXPECT_TRUE(first.get());
  EXPECT_TRUE(second.get());
}

TEST(ThreadPool, ShutdownDrainsTheQueueThenRefusesJobs) {
  ThreadPool pool(2);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> ran{0};
  std::vector<std::future<void>> queued;
  for (int i = 0; i < 6; ++i) {
    // Each job holds a copy of the shared gate, so all six block until release; with two workers
    // at least four are still queued when shutdown is called.
    queued.push_back(pool.enqueue([gate, &ran] {
      gate.wait();
      ++ran;
    }));
  }
  release.set_value();
  pool.shutdown();
  EXPECT_EQ(ran.load(), 6);
  for (auto& f : queued)
    EXPECT_EQ(f.wait_for(0s), std::future_status::ready);

  try {
    pool.enqueue([] {});
    ADD_FAILURE() << "enqueue on a stopped pool did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "enqueue on stopped ThreadPool");
  }
  // A second shutdown on a stopped pool must return without throwing.
  pool.shutdown();
}

TEST(ThreadPool, ReleasingARunningPoolFinishesItsJobs) {
  std::atomic<int> ran{0};
  {
    ThreadPool pool(2);
    for (int i = 0; i < 4; ++i) {
      // The futures are dropped, so only the pool's destruction at the closing brace can make ran
      // reach 4.
      pool.enqueue([&ran] {
        std::this_thread::sleep_for(10ms);
        ++ran;
      });
    }
  }
  EXPECT_EQ(ran.load(), 4);
}

}  // namespace
