#include "base/thread_pool.h"

ThreadPool::ThreadPool(std::size_t n) {
  workers_.reserve(n);
  try {
    for (std::size_t i = 0; i < n; ++i)
      workers_.emplace_back([this] { worker_loop(); });
  } catch (...) {
    shutdown();
    throw;
  }
}

ThreadPool::~ThreadPool() {
  for (const std::thread& worker : workers_) {
    if (worker.joinable()) {
      shutdown();
      break;
    }
  }
}

void ThreadPool::shutdown() {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    stop_ = true;
  }
  condition_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable())
      worker.join();
  }
}

void ThreadPool::worker_loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(queue_mutex_);
      condition_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_ && tasks_.empty())
        return;
      job = std::move(tasks_.front());
      tasks_.pop();
    }
    job();
  }
}
