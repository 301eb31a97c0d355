/*
 * Counts requests and store calls in atomic counters and prints them as Prometheus text. The
 * constructor and addEndpoint fill the two maps during setup; after that the recording methods
 * only look entries up and add to their atomics, so they can run on several threads and alongside
 * render. render loads each counter separately and with relaxed order, so one output can mix
 * values from slightly different moments. A label nobody registered is counted under "other",
 * which the constructor puts into both maps.
 */
#include "server/metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn::server {

namespace {

constexpr const char* kOther = "other";
constexpr const char* kClasses[] = {"1xx", "2xx", "3xx", "4xx", "5xx"};

// Nine significant digits keep the bucket bounds short, so 0.0005 prints as "0.0005" and 10 as
// "10"; a long sum is rounded to nine digits.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// Labels arrive already formatted and are copied without escaping, so a registered name must hold
// no quote, backslash or line break. Empty labels leave the braces out.
void sample(std::string& out, const std::string& name, const std::string& labels,
            const std::string& value) {
    out += name;
    if (!labels.empty()) out += "{" + labels + "}";
    out += ' ';
    out += value;
    out += '\n';
}

// The second lookup is dereferenced unchecked and so relies on "other" being in the map. The maps
// compare with std::less<>, which lets a string_view be looked up without building a string.
template <typename Map>
auto* find(const Map& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end()) it = map.find(kOther);
    return it->second.get();
}

}  // namespace

void LatencyHistogram::observe(double seconds) {
    // A bound belongs to its own bucket: 0.001 stops at index 1, 0.003 at index 3 (bound 0.005),
    // and 12 passes all fourteen bounds into index 14, the +Inf slot.
    std::size_t bucket = 0;
    while (bucket < kBounds.size() && seconds > kBounds[bucket]) ++bucket;
    counts_[bucket].fetch_add(1, std::memory_order_relaxed);
    // Whole nanoseconds let the sum be an integer atomic: 0.0015 s adds 1500000. A negative
    // duration adds nothing here but is still counted in the first bucket.
    auto nanos = static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0) * 1e9));
    sumNanos_.fetch_add(nanos, std::memory_order_relaxed);
}

void LatencyHistogram::render(std::string& out, const std::string& name,
                              const std::string& labels) const {
    // The comma joins the caller's labels to `le`; without labels there must be none.
    std::string prefix = labels.empty() ? "" : labels + ",";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i <= kBounds.size(); ++i) {
        // Each observation is stored in one bucket only, and the running total makes the output
        // cumulative: stored counts 2, 0, 3 print as 2, 2, 5.
        cumulative += counts_[i].load(std::memory_order_relaxed);
        std::string le = i < kBounds.size() ? number(kBounds[i]) : "+Inf";
        sample(out, name + "_bucket", prefix + "le=\"" + le + "\"", std::to_string(cumulative));
    }
    sample(out, name + "_sum", labels,
           number(static_cast<double>(sumNanos_.load(std::memory_order_relaxed)) / 1e9));
    // Reuses the running total, so `_count` equals the +Inf bucket even when observations arrive
    // during rendering.
    sample(out, name + "_count", labels, std::to_string(cumulative));
}

const std::vector<std::string>& Metrics::storeOperations() {
    // Built once, on the first call. An operation recorded under a name missing from this list is
    // counted as "other".
    static const std::vector<std::string> operations = {
        "login",         "userExists",      "userAccess",     "savePermanent",
        "setTestMode",   "addScore",        "topScores",      "rankOf",
        "addInvitation", "invitationGame",  "cloudVariables", "setCloudVariables",
        "submitGamesScore", "topGamesScores", "gamesScoreOf", "ping"};
    return operations;
}

Metrics::Metrics(int workerThreads) : workerThreads_(workerThreads) {
    addEndpoint(kOther);
    for (const auto& name : storeOperations())
        store_.emplace(name, std::make_unique<StoreOperation>());
    store_.emplace(kOther, std::make_unique<StoreOperation>());
}

void Metrics::addEndpoint(const std::string& name) {
    // A name added twice keeps its first entry and counters and is listed once.
    if (endpoints_.emplace(name, std::make_unique<Endpoint>()).second)
        endpointNames_.push_back(name);
}

void Metrics::recordRequest(std::string_view endpoint, int status, double seconds) {
    Endpoint* entry = find(endpoints_, endpoint);
    // 404 becomes index 3. The clamp keeps odd statuses inside the array: 0 counts as 1xx and 700
    // as 5xx.
    int statusClass = std::clamp(status / 100, 1, 5) - 1;
    entry->byClass[static_cast<std::size_t>(statusClass)].fetch_add(1, std::memory_order_relaxed);
    entry->latency.observe(seconds);
}

void Metrics::recordStore(std::string_view operation, double seconds, bool failed) {
    StoreOperation* entry = find(store_, operation);
    // A failed operation is timed as well, so the histogram's count includes the failures.
    if (failed) entry->failures.fetch_add(1, std::memory_order_relaxed);
    entry->latency.observe(seconds);
}

std::string Metrics::render() const {
    std::string out;
    header(out, "vorn_http_requests_total", "counter",
           "Requests answered, by endpoint and status class.");
    // Endpoints print in the order they were added, "other" first; store operations print in the
    // map's sorted order.
    for (const auto& name : endpointNames_) {
        const Endpoint& entry = *endpoints_.at(name);
        for (std::size_t i = 0; i < entry.byClass.size(); ++i) {
            std::uint64_t count = entry.byClass[i].load(std::memory_order_relaxed);
            if (count == 0 && i != 1) continue;  // keep the listing short, but every 2xx line
            sample(out, "vorn_http_requests_total",
                   "endpoint=\"" + name + "\",status=\"" + kClasses[i] + "\"",
                   std::to_string(count));
        }
    }
    header(out, "vorn_http_errors_total", "counter",
           "Requests the server failed (5xx), by endpoint.");
    // Reads the 5xx counters again, so a request ending in between can show here and not above.
    // Zeros are printed too.
    for (const auto& name : endpointNames_)
        sample(out, "vorn_http_errors_total", "endpoint=\"" + name + "\"",
               std::to_string(endpoints_.at(name)->byClass[4].load(std::memory_order_relaxed)));
    header(out, "vorn_http_request_duration_seconds", "histogram",
           "Time from a request's last byte to its answer, by endpoint.");
    for (const auto& name : endpointNames_)
        endpoints_.at(name)->latency.render(out, "vorn_http_request_duration_seconds",
                                            "endpoint=\"" + name + "\"");

    header(out, "vorn_store_operation_duration_seconds", "histogram",
           "Time each store operation takes, by operation.");
    for (const auto& [name, entry] : store_)
        entry->latency.render(out, "vorn_store_operation_duration_seconds",
                              "operation=\"" + name + "\"");
    header(out, "vorn_store_errors_total", "counter", "Store operations that failed.");
    for (const auto& [name, entry] : store_)
        sample(out, "vorn_store_errors_total", "operation=\"" + name + "\"",
               std::to_string(entry->failures.load(std::memory_order_relaxed)));

    header(out, "vorn_worker_threads", "gauge", "Worker threads that run the handlers.");
    sample(out, "vorn_worker_threads", "", std::to_string(workerThreads_));
    header(out, "vorn_requests_in_flight", "gauge",
           "Requests being handled, each on a worker thread.");
    sample(out, "vorn_requests_in_flight", "",
           std::to_string(inFlight_.load(std::memory_order_relaxed)));
    // Without a source the gauge is left out, not reported as 0.
    if (openConnections_) {
        header(out, "vorn_open_connections", "gauge", "Client connections open now.");
        sample(out, "vorn_open_connections", "", std::to_string(openConnections_()));
    }
    if (storePool_) {
        // One call supplies both lines, so they come from the same reading.
        StorePoolUse pool = storePool_();
        header(out, "vorn_store_connections", "gauge",
               "The store's database connections, in use or idle in its pool.");
        sample(out, "vorn_store_connections", "state=\"in_use\"", std::to_string(pool.inUse));
        sample(out, "vorn_store_connections", "state=\"idle\"", std::to_string(pool.idle));
    }
    return out;
}

}  // namespace vorn::server
