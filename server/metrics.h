#pragma once
// What an operator's Prometheus scrapes from each instance: requests, refusals and failures
// and their latency per endpoint, the time each store operation takes, and how busy the
// workers and the store's connections are. Every label is known when the server starts, so
// recording is a few atomic additions and never takes a lock.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage.h"

namespace vorn::server {

// Durations in seconds, with Prometheus's cumulative buckets.
class LatencyHistogram {
public:
    static constexpr std::array<double, 14> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                       0.025,  0.05,  0.1,    0.25,  0.5,
                                                       1,      2.5,   5,      10};
    void observe(double seconds);
    // The `_bucket`, `_sum` and `_count` lines of `name` with `labels` (`key="value"`, ...).
    void render(std::string& out, const std::string& name, const std::string& labels) const;

private:
    std::array<std::atomic<std::uint64_t>, kBounds.size() + 1> counts_{};  // the last is +Inf
    std::atomic<std::uint64_t> sumNanos_{0};
};

class Metrics {
public:
    explicit Metrics(int workerThreads);
    // A label requests are counted under; anything else counts as "other". Only while the
    // server is being set up, before any request is recorded.
    void addEndpoint(const std::string& name);

    void recordRequest(std::string_view endpoint, int status, double seconds);
    void recordStore(std::string_view operation, double seconds, bool failed);
    // Requests being handled now: each holds a worker thread until it is answered.
    void requestStarted() { inFlight_.fetch_add(1, std::memory_order_relaxed); }
    void requestEnded() { inFlight_.fetch_sub(1, std::memory_order_relaxed); }

    void setStorePool(std::function<StorePoolUse()> source) { storePool_ = std::move(source); }
    void setOpenConnections(std::function<std::size_t()> source) { openConnections_ = std::move(source); }

    // The text exposition format, version 0.0.4.
    std::string render() const;

    static const std::vector<std::string>& storeOperations();

private:
    struct Endpoint {
        std::array<std::atomic<std::uint64_t>, 5> byClass{};  // 1xx .. 5xx
        LatencyHistogram latency;
    };
    struct StoreOperation {
        std::atomic<std::uint64_t> failures{0};
        LatencyHistogram latency;
    };

    std::vector<std::string> endpointNames_;
    std::map<std::string, std::unique_ptr<Endpoint>, std::less<>> endpoints_;
    std::map<std::string, std::unique_ptr<StoreOperation>, std::less<>> store_;
    int workerThreads_;
    std::atomic<std::int64_t> inFlight_{0};
    std::function<StorePoolUse()> storePool_;
    std::function<std::size_t()> openConnections_;
};

}  // namespace vorn::server
