#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ThreadPool;

// Usage statistics as Measurement Protocol event hits, collected into batches and handed to a sender.
namespace tallyhub::google_analytics {

// A request or a batch: something that renders as the text sent.
class req_renderable {
 public:
  virtual ~req_renderable() = default;
  virtual std::string render() const = 0;
};

// One hit: form-encoded parameters ordered by name.
class request : public req_renderable {
 public:
  static constexpr std::uint32_t param_overhead = 2;

  // Encodes the value and stores it under the name, replacing an earlier value; the size always grows.
  void add(const std::string& name, const std::string& value);
  // name=value pairs in name order, joined by "&".
  std::string render() const override;

  std::map<std::string, std::string> params;
  std::uint32_t size = 0;
};

// Hits sent together.
class batch : public req_renderable {
 public:
  static constexpr std::uint32_t max_bytes = 8192;
  static constexpr std::uint32_t max_hits = 10;
  static constexpr std::uint32_t hit_overhead = 1;

  // Every hit rendered, each followed by "\n".
  std::string render() const override;

  std::vector<request> hits;
  std::uint32_t size = 0;
};

// The transport. send is called with the tracker's lock held: it takes what it needs from the batch and
// returns at once; the future completes when the send is over. An empty future keeps the batch for a later
// flush.
class sender {
 public:
  virtual ~sender() = default;
  virtual std::future<void> send(const batch& hits) = 0;
};

// Builds event hits, batches them and hands batches to the sender, waiting for each send on the pool.
class tracker : public std::enable_shared_from_this<tracker> {
 public:
  tracker(std::string tid,
          std::string cid,
          std::string an,
          std::string av,
          std::shared_ptr<ThreadPool> pool,
          std::shared_ptr<google_analytics::sender> sender);

  // Queues one event hit; an event with a password-like text is dropped. Flushes when asked to, or when a
  // second batch has been started.
  void report_event(const std::string& category,
                    const std::string& action,
                    const std::string& label,
                    bool flush);
  // Hands every batch not yet in flight to the sender. The tracker must be owned by a shared pointer.
  void flush();

  // The wait for one handed-over batch, run on the pool.
  struct wait_and_drop_job {
    std::shared_ptr<tracker> self;
    std::shared_future<void> sent;
    std::int64_t key;
  };
  void wait_and_drop(wait_and_drop_job& job);

 private:
  std::string tid_;
  std::string cid_;
  std::string an_;
  std::string av_;
  std::shared_ptr<ThreadPool> pool;
  std::shared_ptr<google_analytics::sender> sender;
  std::map<std::int64_t, batch> batches;
  std::set<std::int64_t> in_flight;
  std::int64_t current_key = 0;
  mutable std::mutex mutex;
};

}  // namespace tallyhub::google_analytics
