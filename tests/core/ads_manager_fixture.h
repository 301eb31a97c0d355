#pragma once
// A fresh world with the UI on a 1920x1080 screen, quick stand-in networks, analytics whose
// two channels record into memory, and an "Ads" section the test adjusts before `start`.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/json_node.h"
#include "services/analytics/event_sink.h"

namespace engine {
class GameObject;
}

namespace vorn {
class AdsManager;
}

namespace ads_test {

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Network settings ("ads.*" members, e.g. R"("osprey": {"fillRate": 0})").
    static void useSettings(const std::string& adsMembers);
    // Creates the advertising component on a kept "VornRules" object and waits until both
    // networks have filled their first adverts.
    vorn::AdsManager* start();
    // Adds the analytics component to the host (unless there) and waits (at most 5 s) until it is ready.
    void startAnalytics();
    // Frames of 1/60 s: game time at time scale 1 and the overlay's real time alike.
    static void seconds(float s);
    static void closeAdvert();
    // Watches the advert on screen to its end, then closes it.
    static void watchToEndAndClose();
    static std::string shownNetwork();

    vorn::JsonNode ads;
    engine::GameObject* host = nullptr;
    std::shared_ptr<services::MemoryEventSink> analyticsEvents = std::make_shared<services::MemoryEventSink>();
    std::shared_ptr<services::MemoryEventSink> socialEvents = std::make_shared<services::MemoryEventSink>();
};

}  // namespace ads_test
