#pragma once
// The rules fixture with a new game, analytics recorded and the random-event check counted:
// what passing a day is tested on, in the rules and in the widgets that show the day.
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics_utils.h"
#include "state/contents_data.h"
#include "state/random_events.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {

struct RecordingAnalytics : AnalyticsUtils {
    std::vector<std::string> events;
    void logDay(std::string_view event) override { events.emplace_back(event); }
    void logBudgetUnder5(std::string_view event, int) override { events.emplace_back(event); }
};

class DayCycleTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        AnalyticsUtils::setCurrent(&analytics);
        RandomEvents::setCheck([this] { ++randomChecks; });
        newGame("AUP");
    }
    void TearDown() override {
        AnalyticsUtils::setCurrent(nullptr);
        RandomEvents::setCheck(nullptr);
        RulesTest::TearDown();
    }
    // Only this rival may visit, with these odds, among these cities (all when empty).
    static void onlyRival(const std::string& rival, float odds, const std::vector<std::string>& cities) {
        for (JsonNode party : ContentsData::json()["parties"]) {
            party["behaviour"]["visitVotes"]["odds"] = party["name"].str() == rival ? odds : 0.0f;
        }
        JsonNode list = JsonNode::array();
        for (const auto& city : cities) list.add(city);
        JsonNode visit = ContentsData::json()["parties"][rival]["behaviour"]["visitVotes"];
        if (cities.empty()) {
            visit.remove("cities");
        } else {
            visit.add("cities", list);
        }
    }

    RecordingAnalytics analytics;
    int randomChecks = 0;
};

}  // namespace vorn::test
