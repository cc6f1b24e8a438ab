#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// A fixed set of worker threads over one first-in first-out job queue. Jobs queued before shutdown still
// run: the workers empty the queue before they end.
class ThreadPool {
 public:
  // Starts n workers. When a thread cannot be started, the workers already running are stopped and joined
  // and the standard system error is raised.
  explicit ThreadPool(std::size_t n);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  // Shuts the pool down first when that has not happened yet.
  ~ThreadPool();

  // Queues f(args...) and returns the future of its result; a result or an error of the job reaches the
  // future. Throws std::runtime_error "enqueue on stopped ThreadPool" once the pool has stopped.
  template <class F, class... Args>
  std::future<std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>> enqueue(F&& f, Args&&... args);

  // Stops the pool and joins every worker; must not be called from one of the pool's own jobs.
  void shutdown();

 private:
  template <class R>
  static void run_task(const std::shared_ptr<std::packaged_task<R()>>& task) {
    (*task)();
  }

  void worker_loop();

  std::vector<std::thread> workers_;
  std::queue<std::function<void()>> tasks_;
  std::mutex queue_mutex_;
  std::condition_variable condition_;
  bool stop_ = false;
};

template <class F, class... Args>
std::future<std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>> ThreadPool::enqueue(
    F&& f,
    Args&&... args) {
  using result = std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>;
  auto task = std::make_shared<std::packaged_task<result()>>(
      [f = std::forward<F>(f), bound = std::make_tuple(std::forward<Args>(args)...)]() mutable -> result {
        return std::apply(std::move(f), std::move(bound));
      });
  std::future<result> future = task->get_future();
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    if (stop_)
      throw std::runtime_error("enqueue on stopped ThreadPool");
    tasks_.emplace([task] { run_task(task); });
  }
  condition_.notify_one();
  return future;
}
