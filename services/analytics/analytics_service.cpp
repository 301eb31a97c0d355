/*
 * Records analytics events to the registered sinks, answers an availability check on a worker
 * thread and plays the part of push messaging. Events are stamped with the current time and
 * written straight to the sinks. Push tokens and messages go through the main-thread queue to the
 * handlers. A world reset clears the push state but leaves the sinks registered.
 */
#include "services/analytics/analytics_service.h"

#include <future>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"

namespace services {

namespace {

SinkList& sinks() {
    static SinkList list;
    return list;
}

struct Push {
    std::vector<std::function<void(const std::string&)>> tokenHandlers;
    std::vector<std::function<void(const PushMessaging::Message&)>> messageHandlers;
    std::string token;
};

Push& push() {
    static Push state;
    static const bool resets = [] {
        // Handlers and token go together, so the first token registration after a reset creates a
        // new token.
        engine::World::addResetListener([] { state = Push{}; });
        return true;
    }();
    (void)resets;
    return state;
}

std::future<void>& pendingCheck() {
    static std::future<void> check;
    return check;
}

}  // namespace

std::string_view toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    }
    return "UnavailableMissing";
}

void AnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Read on the calling thread, before the worker starts.
    const bool enabled = engine::Settings::current().getBool("analytics.enabled", true);
    // Waits for an earlier check, so at most one worker runs.
    if (pendingCheck().valid()) pendingCheck().wait();
    // The callback runs on the worker thread, so it must hand over to the main thread anything
    // that belongs there. The future is kept because one returned by std::async blocks in its
    // destructor; discarding it would make this call wait.
    pendingCheck() = std::async(std::launch::async, [enabled, done = std::move(done)] {
        if (done) done(enabled ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled);
    });
}

void AnalyticsService::logEvent(std::string_view name, EventParams params) {
    sinks().write({std::string(name), std::move(params), std::nullopt, std::chrono::system_clock::now()});
}

void AnalyticsService::setUserProperty(std::string_view name, std::string_view value) {
    // A property is stored as an ordinary event: setting "level" to "3" writes "user_property"
    // with the parameters name "level" and value "3".
    sinks().write({"user_property",
                   {{"name", std::string(name)}, {"value", std::string(value)}},
                   std::nullopt,
                   std::chrono::system_clock::now()});
}

void AnalyticsService::addSink(std::shared_ptr<EventSink> sink) { sinks().add(std::move(sink)); }
void AnalyticsService::removeSink(const std::shared_ptr<EventSink>& sink) { sinks().remove(sink); }

void PushMessaging::onTokenReceived(std::function<void(const std::string& token)> handler) {
    if (!handler) return;
    Push& state = push();
    state.tokenHandlers.push_back(handler);
    // The first registration creates the token and later ones reuse it, so handlers added between
    // two resets receive the same one.
    if (state.token.empty()) {
        std::random_device device;
        state.token = "stand-in-" + std::to_string(device()) + std::to_string(device());
    }
    engine::MainThreadQueue::instance().post([handler, token = state.token] { handler(token); });
}

void PushMessaging::onMessageReceived(std::function<void(const Message&)> handler) {
    // Messages are not stored for later handlers; one registered after a delivery does not hear
    // that message.
    if (handler) push().messageHandlers.push_back(std::move(handler));
}

void PushMessaging::deliver(Message message) {
    engine::MainThreadQueue::instance().post([message = std::move(message)] {
        // The list is read when the queued message is delivered, so a handler added after
        // deliver() but before that point still hears it. Running over a copy lets a handler
        // register another without upsetting the loop.
        for (const auto& handler : std::vector(push().messageHandlers)) handler(message);
    });
}

}  // namespace services
