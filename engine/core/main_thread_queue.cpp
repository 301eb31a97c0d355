/*
 * Collects callables under a mutex and runs them in batches on whichever thread calls `drain`.
 */
#include "engine/core/main_thread_queue.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue and lets the lock go before any work runs, so an item can
        // call `post` without deadlocking.
        batch.swap(pending_);
    }
    // One failing item must not swallow the completions queued behind it.
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(std::string("main-thread work failed: ") + e.what());
        } catch (...) {
            Log::error("main-thread work failed");
        }
    }
    // Items that threw are counted too.
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
