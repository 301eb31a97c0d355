/*
 * Runs jobs in arrival order on a fixed set of threads sharing one queue. Each change to the queue
 * copies its length into waiting_, which can then be read without the mutex.
 */
#include "server/fair_thread_pool.h"

namespace vorn::server {

FairThreadPool::FairThreadPool(std::size_t workers) {
    workers_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

FairThreadPool::~FairThreadPool() { shutdown(); }

void FairThreadPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        waiting_.store(jobs_.size(), std::memory_order_relaxed);
    }
    wake_.notify_one();
}

void FairThreadPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // A repeated call, such as the destructor's after an explicit shutdown, finds no workers
        // left and returns.
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
    workers_.clear();
}

void FairThreadPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Testing the queue instead of stopping_ lets the workers finish the remaining jobs
            // before they exit.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            waiting_.store(jobs_.size(), std::memory_order_relaxed);
        }
        job();
    }
}

}  // namespace vorn::server
