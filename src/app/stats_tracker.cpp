/*
 * Turns events into form-encoded hits, files them into batches keyed by creation time, and hands
 * batches to the sender. report_event builds and sizes a hit, then under the mutex adds it to the
 * current batch or opens a new one. flush marks each unsent batch in flight and queues one pool
 * job per batch; that job waits on the send, then clears the mark. batches, in_flight and
 * current_key are shared with the pool jobs and touched only under the mutex.
 */
#include "app/stats_tracker.h"

#include <chrono>
#include <utility>

#include "base/thread_pool.h"
#include "kvt/layout/password.h"
#include "os/message_loop.h"

namespace tallyhub::google_analytics {
namespace {

constexpr auto send_wait = std::chrono::seconds(5);

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Unreserved bytes pass through, a space becomes '+', and any other byte becomes '%' with two
// lower-case hex digits: "a b/" gives "a+b%2f".
std::string url_encode(const std::string& value) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

bool looks_like_password(const std::string& text) {
  return looks_like_password_utf8(text.data(), text.size());
}

}  // namespace

void request::add(const std::string& name, const std::string& value) {
  std::string encoded = url_encode(value);
  // Counted after encoding, so a byte that becomes %xx adds three to the size.
  size += static_cast<std::uint32_t>(name.size() + param_overhead + encoded.size());
  params[name] = std::move(encoded);
}

std::string request::render() const {
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) {
      out += '&';
    }
    out += name + "=" + value;
  }
  return out;
}

std::string batch::render() const {
  std::string out;
  for (const auto& hit : hits) {
    out += hit.render() + "\n";
  }
  return out;
}

tracker::tracker(std::string tid,
                 std::string cid,
                 std::string an,
                 std::string av,
                 std::shared_ptr<ThreadPool> pool,
                 std::shared_ptr<google_analytics::sender> sender)
    : tid_(std::move(tid)),
      cid_(std::move(cid)),
      an_(std::move(an)),
      av_(std::move(av)),
      pool(std::move(pool)),
      sender(std::move(sender)) {}

void tracker::report_event(const std::string& category,
                           const std::string& action,
                           const std::string& label,
                           bool flush_now) {
  if (looks_like_password(category) || looks_like_password(action) || looks_like_password(label)) {
    return;
  }
  request hit;
  hit.add("v", "1");
  hit.add("tid", tid_);
  hit.add("cid", cid_);
  hit.add("aip", "1");
  hit.add("an", an_);
  hit.add("av", av_);
  hit.add("t", "event");
  hit.add("ec", category);
  hit.add("ea", action);
  if (!label.empty()) {
    hit.add("el", label);
  }
  const auto parameters = static_cast<std::uint32_t>(hit.params.size());

  bool several_batches = false;
  {
    std::lock_guard<std::mutex> hold(mutex);
    // A batch handed to the sender takes no more hits: they would be erased with it unsent.
    bool new_batch = batches.empty() || in_flight.count(current_key) != 0;
    if (!new_batch) {
      const auto found = batches.find(current_key);
      const batch fresh;
      // When the current batch was already sent and erased, an empty batch stands in, and the hit
      // reopens a batch under the same key.
      const batch& current = found != batches.end() ? found->second : fresh;
      const std::uint64_t n = current.hits.size() + 1;
      // Example: 3 hits of size 8000 plus a 10-parameter hit of size 180 gives 4 + 20 + 8000 + 180
      // = 8204, over max_bytes, so a new batch opens.
      const std::uint64_t estimate =
          n * current.hit_overhead + std::uint64_t{parameters} * hit.param_overhead + current.size + hit.size;
      new_batch = estimate > current.max_bytes || n > current.max_hits;
    }
    if (new_batch) {
      // A new batch needs a key of its own, also when the clock has not moved since the last one began.
      auto now = static_cast<std::int64_t>(os::steady_clock_ns());
      // Keys stay strictly increasing, so the map keeps batches in creation order: a clock reading
      // of 500 after a last key of 500 becomes 501.
      if (!batches.empty() && now <= batches.rbegin()->first) {
        now = batches.rbegin()->first + 1;
      }
      current_key = now;
    }
    batch& target = batches[current_key];
    target.size += parameters * hit.param_overhead + target.hit_overhead + hit.size;
    target.hits.push_back(hit);
    // A second batch present triggers a flush, so a closed batch is handed over without waiting
    // for an explicit flush.
    several_batches = batches.size() >= 2;
  }
  if (flush_now || several_batches) {
    flush();
  }
}

void tracker::flush() {
  std::vector<wait_and_drop_job> jobs;
  {
    std::lock_guard<std::mutex> hold(mutex);
    for (const auto& [key, waiting] : batches) {
      if (in_flight.count(key) != 0) {
        continue;
      }
      in_flight.insert(key);
      // shared_from_this keeps the tracker alive until the pool job ends; an empty future shares
      // into an invalid one, which wait_and_drop reads as keep the batch.
      jobs.push_back(wait_and_drop_job{shared_from_this(), sender->send(waiting).share(), key});
    }
  }
  for (auto& job : jobs) {
    pool->enqueue([job = std::move(job)]() mutable { job.self->wait_and_drop(job); });
  }
}

void tracker::wait_and_drop(wait_and_drop_job& job) {
  if (job.sent.valid()) {
    // Waits at most send_wait; when the wait runs out, the batch is still erased below.
    job.sent.wait_for(send_wait);
  }
  {
    std::lock_guard<std::mutex> hold(mutex);
    in_flight.erase(job.key);
    // An invalid future leaves the batch in place for a later flush, now that in_flight no longer
    // skips it.
    if (job.sent.valid()) {
      batches.erase(job.key);
    }
  }
  // Releases the future and the tracker reference here on the pool thread, instead of when the
  // queued task is destroyed.
  job.sent = {};
  job.self.reset();
}

}  // namespace tallyhub::google_analytics
