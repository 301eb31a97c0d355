#pragma once
// The connection workers. Each connection holds a worker for as long as it is kept alive,
// so the pool tells how many accepted connections are still waiting for one: the server then
// closes a kept-alive connection after its current request and the waiting ones get a turn.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace vorn::server {

class FairThreadPool final : public httplib::TaskQueue {
public:
    explicit FairThreadPool(std::size_t workers);
    ~FairThreadPool() override;

    void enqueue(std::function<void()> job) override;
    // Runs every queued job, then joins the workers.
    void shutdown() override;

    std::size_t waiting() const { return waiting_.load(std::memory_order_relaxed); }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<std::size_t> waiting_{0};
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vorn::server
