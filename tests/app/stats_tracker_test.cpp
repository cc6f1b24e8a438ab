/*
 * Tests the statistics tracker against a fake sender. It covers request and batch rendering, which
 * event hits get sent, and how hits group into batches by count and by bytes. It also covers what
 * happens to a batch whose send never finishes or returns an empty future. The tracker queues its
 * work on a one-worker thread pool, so each test reports events, calls settle so the queued jobs
 * run, and then reads what the fake sender recorded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/statistics.h"
#include "app/stats_tracker.h"
#include "base/thread_pool.h"

namespace tallyhub::google_analytics {
namespace {

// How fake_sender answers a send: with a ready future, with a future that stays unready until
// complete_pending, or with a default-constructed future that has no shared state.
enum class outcome { completes, never_completes, empty };

// Records every batch it is handed, as the text it would send, and answers with the chosen kind of future.
class fake_sender : public sender {
 public:
  std::future<void> send(const batch& hits) override {
    // send runs on the pool's worker while the test reads sent and hit_counts from its own thread,
    // so every access to the members takes the mutex.
    std::lock_guard<std::mutex> hold(mutex_);
    sent_.push_back(hits.render());
    hit_counts_.push_back(hits.hits.size());
    switch (answer) {
      case outcome::completes: {
        std::promise<void> done;
        done.set_value();
        return done.get_future();
      }
      case outcome::never_completes:
        // The promise is kept in pending_ so its future stays unready; destroying the promise
        // would make the future ready with a broken_promise error.
        pending_.emplace_back();
        return pending_.back().get_future();
      case outcome::empty:
        break;
    }
    return {};
  }

  std::vector<std::string> sent() {
    std::lock_guard<std::mutex> hold(mutex_);
    return sent_;
  }
  std::vector<std::size_t> hit_counts() {
    std::lock_guard<std::mutex> hold(mutex_);
    return hit_counts_;
  }
  // Completes every send that has not completed so far.
  void complete_pending() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (auto& pending : pending_) {
      pending.set_value();
    }
    pending_.clear();
  }

  outcome answer = outcome::completes;

 private:
  std::mutex mutex_;
  std::vector<std::string> sent_;
  std::vector<std::size_t> hit_counts_;
  std::vector<std::promise<void>> pending_;
};

class TrackerTest : public testing::Test {
 protected:
  // Returns once every wait job queued so far has run (one worker takes the jobs in order).
  void settle() {
    pool->enqueue([] {}).wait();
  }

  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  std::shared_ptr<fake_sender> transport = std::make_shared<fake_sender>();
  std::shared_ptr<tracker> stats =
      std::make_shared<tracker>("UA-1", "c-1", "Kestrune", "2020.2.20.1", pool, transport);
};

TEST(StatisticsRequest, EncodesValuesAndRendersInNameOrder) {
  request hit;
  hit.add("x", "a b&c=d/é");
  EXPECT_EQ(hit.render(), "x=a+b%26c%3dd%2f%c3%a9");
  // Size counts the name, the encoded value and a per-parameter overhead: 1 for x plus 20 for
  // a+b%26c%3dd%2f%c3%a9, and the next check's 23 fixes that overhead at 2.
  EXPECT_EQ(hit.size, 1 + request::param_overhead + 20);
  hit.add("x", "AZaz09-._~");
  EXPECT_EQ(hit.render(), "x=AZaz09-._~") << "a later value of a name replaces the earlier one";
  // The replacing add still adds 1 + 2 + 10 = 13, for x and the ten characters that need no
  // escaping.
  EXPECT_EQ(hit.size, 23u + 13u) << "the size still grows";

  request event;
  event.add("ec", "App");
  event.add("ea", "Active run");
  // Parameters render sorted by name, so ea comes before ec although ec was added first.
  EXPECT_EQ(event.render(), "ea=Active+run&ec=App");

  batch both;
  EXPECT_EQ(both.render(), "");
  both.hits = {hit, event};
  EXPECT_EQ(both.render(), "x=AZaz09-._~\nea=Active+run&ec=App\n");
}

TEST_F(TrackerTest, EventHitCarriesTheParametersAndTheLabelOnlyWhenGiven) {
  stats->report_event("App", "Active run", "", true);
  stats->report_event("Settings", "Toggle", "on", true);
  settle();
  EXPECT_EQ(transport->sent(),
            (std::vector<std::string>{
                "aip=1&an=Kestrune&av=2020.2.20.1&cid=c-1&ea=Active+run&ec=App&t=event&tid=UA-1&v=1\n",
                "aip=1&an=Kestrune&av=2020.2.20.1&cid=c-1&ea=Toggle&ec=Settings&el=on&t=event&"
                "tid=UA-1&v=1\n"}));
}

TEST_F(TrackerTest, PasswordLikeTextsDropTheWholeEvent) {
  // The same password-like text is placed in each of the three fields in turn; any one of them is
  // enough to drop the event.
  for (const auto& [category, action, label] :
       {std::tuple{"Xk9#mQ2$vL", "a", "b"}, std::tuple{"a", "Xk9#mQ2$vL", "b"},
        std::tuple{"a", "b", "Xk9#mQ2$vL"}}) {
    stats->report_event(category, action, label, true);
  }
  settle();
  EXPECT_TRUE(transport->sent().empty());
}

TEST_F(TrackerTest, TenHitsFillABatchAndTheEleventhFlushesBoth) {
  for (int i = 0; i < 10; ++i) {
    // With the last argument false, hits stay in the open batch rather than being sent at once as
    // in the tests that pass true.
    stats->report_event("App", "Heartbeat", "", false);
  }
  settle();
  EXPECT_TRUE(transport->sent().empty()) << "one batch waits until it is flushed";
  stats->report_event("App", "Heartbeat", "", false);
  settle();
  EXPECT_EQ(transport->hit_counts(), (std::vector<std::size_t>{10, 1}));
}

TEST_F(TrackerTest, AHitPassingTheByteLimitStartsABatchOfItsOwn) {
  stats->report_event("App", "small", "", false);
  // A 9000-byte action alone passes the 8192-byte limit, so it does not join the small hit's
  // batch, and the expected counts show both batches sent.
  stats->report_event("App", std::string(9000, 'a'), "", false);
  settle();
  EXPECT_EQ(transport->hit_counts(), (std::vector<std::size_t>{1, 1}));

  stats->report_event("App", std::string(4100, 'b'), "", false);
  stats->report_event("App", std::string(4100, 'c'), "", false);
  settle();
  EXPECT_EQ(transport->hit_counts(), (std::vector<std::size_t>{1, 1, 1, 1}))
      << "two hits of 4100 bytes pass 8192 bytes together";
}

TEST_F(TrackerTest, FlushSkipsBatchesInFlightAndANeverEndingSendIsDroppedAfterFiveSeconds) {
  transport->answer = outcome::never_completes;
  stats->report_event("App", "Start", "", true);
  stats->flush();
  EXPECT_EQ(transport->sent().size(), 1u) << "a batch in flight is not sent again";
  // settle blocks until the tracker's queued wait on the never-completing future has given up,
  // which the test's name puts at five seconds.
  settle();
  stats->flush();
  EXPECT_EQ(transport->sent().size(), 1u) << "the batch was erased when its wait ended";
}

TEST_F(TrackerTest, AHitAfterItsBatchWasHandedToTheSenderGoesInANewBatch) {
  transport->answer = outcome::never_completes;
  stats->report_event("App", "Start", "", true);
  stats->report_event("Settings", "Toggle", "on", true);
  // Completing the first send lets its wait end; the expected counts show that the second hit went
  // out in a batch of its own.
  transport->complete_pending();
  settle();
  EXPECT_EQ(transport->hit_counts(), (std::vector<std::size_t>{1, 1})) << "the second hit was sent too";
}

TEST_F(TrackerTest, AnEmptyFutureKeepsTheBatchForTheNextFlush) {
  // An empty future cannot be waited on, so the batch is kept: the first flush resends it, the
  // second finds nothing left, and that makes two sends in all.
  transport->answer = outcome::empty;
  stats->report_event("App", "Start", "", true);
  settle();
  transport->answer = outcome::completes;
  stats->flush();
  settle();
  stats->flush();
  settle();
  EXPECT_EQ(transport->sent().size(), 2u);
}

TEST_F(TrackerTest, TheEntryPointReportsThroughAHandleAndNothingThroughAnEmptyOne) {
  report_event(nullptr, "App", "Start", "", true);
  report_event(stats, "App", "Start", "", true);
  settle();
  EXPECT_EQ(transport->sent().size(), 1u);
}

TEST(StatisticsTracker, FlushNeedsTheTrackerOwnedBySharedPointer) {
  auto pool = std::make_shared<ThreadPool>(1);
  tracker loose("UA-1", "c-1", "Kestrune", "1", pool, std::make_shared<fake_sender>());
  loose.report_event("App", "Start", "", false);
  // flush needs a shared_ptr to the tracker, so a tracker on the stack makes it throw
  // std::bad_weak_ptr.
  EXPECT_THROW(loose.flush(), std::bad_weak_ptr);
}

}  // namespace
}  // namespace tallyhub::google_analytics
