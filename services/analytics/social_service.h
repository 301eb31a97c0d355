#pragma once
// The stand-in of the social network's app-event channel: initialised asynchronously (the
// callback runs on the main thread on a later frame), told when the application became
// active, and app events with an optional value to sum and parameters. Events sent before
// initialisation are refused (false), as the real channel drops them.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "services/analytics/analytics_event.h"
#include "services/analytics/event_sink.h"

namespace services {

class SocialService {
public:
    static bool isInitialized();
    static void init(std::function<void()> done);
    // Written to the sinks as the event "app_activated".
    static void activateApp();
    static bool logAppEvent(std::string_view name, std::optional<float> valueToSum, EventParams params);

    static void addSink(std::shared_ptr<EventSink> sink);
    static void removeSink(const std::shared_ptr<EventSink>& sink);
};

}  // namespace services
