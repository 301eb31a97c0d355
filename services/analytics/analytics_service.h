#pragma once
// The stand-in of the analytics service: a dependency check that answers on a worker thread,
// named events, user properties and the push-messaging notifications. What it receives goes
// to its sinks (an in-memory one for tests, a JSON-lines file in the data dir for a game).
// The setting "analytics.enabled" false makes the dependency check answer "unavailable".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/analytics/analytics_event.h"
#include "services/analytics/event_sink.h"

namespace services {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing };
std::string_view toString(DependencyStatus status);

class AnalyticsService {
public:
    // `done` runs on a worker thread of the service, as the real one does; post to the main
    // thread from it.
    static void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    static void logEvent(std::string_view name, EventParams params);
    // Written to the sinks as the event "user_property" with "name" and "value".
    static void setUserProperty(std::string_view name, std::string_view value);

    static void addSink(std::shared_ptr<EventSink> sink);
    static void removeSink(const std::shared_ptr<EventSink>& sink);
};

// Push messaging of the analytics service. After the first subscription to tokens, the
// service hands out this installation's token.
class PushMessaging {
public:
    struct Message {
        std::string from;
        std::string body;
    };
    static void onTokenReceived(std::function<void(const std::string& token)> handler);
    static void onMessageReceived(std::function<void(const Message&)> handler);
    // Delivers a message to the subscribers (on the main thread, next frame).
    static void deliver(Message message);
};

}  // namespace services
