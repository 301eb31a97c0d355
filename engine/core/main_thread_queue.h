#pragma once
// Work posted from any thread (network completions, service notifications) and run
// on the main thread when the frame loop drains the queue, so game code never locks.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> work);
    // Runs everything posted before this call, in order; work posted meanwhile waits for
    // the next drain, so a completion is always delivered on a later frame than its post.
    // Returns how many items ran.
    int drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
