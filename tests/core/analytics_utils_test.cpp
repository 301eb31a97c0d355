/*
 * Checks what the analytics component sends to its two channels, and when. The main channel gets
 * events only once a dependency check that runs on another thread has succeeded, while the social
 * channel works independently of it. Tests therefore call startAnalytics before they expect
 * anything in the main recorder, then log through the component and compare the recorded names and
 * parameters. Several expected values come from game state that SetUp or the test puts in place,
 * so changing those values changes the results here.
 */
#include <chrono>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "ads_manager_fixture.h"
#include "core/analytics_utils.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/crash_reporter.h"
#include "services/analytics/social_service.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/permanent.h"

namespace ads_test {
namespace {

// Adds nothing of its own; the separate type makes the framework list these tests under their own
// suite name.
class AnalyticsUtilsTest : public AdsManagerTest {};

using services::ParamValue;
using vorn::AnalyticsUtils;

// "name=value" for each parameter, in order.
std::vector<std::string> describe(const services::RecordedEvent& event) {
    // Strings pass through unchanged and numbers go through std::to_string, which writes
    // floating-point values with six decimals: 75.5f becomes "75.500000" and the integer 3 becomes
    // "3".
    std::vector<std::string> out;
    for (const auto& p : event.params) {
        std::string value = std::visit(
            [](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    return v;
                } else {
                    return std::to_string(v);
                }
            },
            p.value);
        out.push_back(p.name + "=" + value);
    }
    return out;
}

TEST_F(AnalyticsUtilsTest, BeforeTheServiceIsReadyEventsReachOnlyTheSocialChannel) {
    services::SocialService::init({});
    engine::FrameLoop::runFrames(1);
    auto* analytics = host->addComponent<AnalyticsUtils>();
    EXPECT_EQ(AnalyticsUtils::current(), analytics);
    analytics->logSimpleEvent("new_game_start");  // the dependency check has not even begun
    EXPECT_TRUE(analyticsEvents->events().empty());
    EXPECT_EQ(socialEvents->names(), (std::vector<std::string>{"app_activated", "new_game_start"}));

    // Finds the component already on the host and only waits for it. The earlier "new_game_start"
    // does not turn up in the main channel afterwards, so events logged too early are dropped and
    // not queued.
    startAnalytics();
    analytics->logSimpleEvent("continue_game");
    EXPECT_EQ(analyticsEvents->names(), std::vector<std::string>{"continue_game"});
    EXPECT_EQ(socialEvents->names().back(), "continue_game");
}

TEST_F(AnalyticsUtilsTest, AnUnavailableServiceIsLoggedAndNeverSent) {
    engine::Settings::setCurrent(engine::Settings::fromText(R"({"analytics": {"enabled": false}})", "test"));
    engine::LogCapture log;
    auto* analytics = host->addComponent<AnalyticsUtils>();
    // startAnalytics can't be used here, since it waits for a ready state that never comes and
    // then fails. The log message is the sign that the check has finished.
    for (int i = 0; i < 500 && !log.contains("Could not resolve"); ++i) {
        engine::FrameLoop::runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(log.contains("Could not resolve all analytics dependencies: UnavailableDisabled"));
    analytics->logSimpleEvent("anket");
    analytics->sendProperty("party", "ABC");
    EXPECT_TRUE(analyticsEvents->events().empty());
    EXPECT_EQ(socialEvents->names().back(), "anket");
}

TEST_F(AnalyticsUtilsTest, EventsCarryTheirParametersInOrder) {
    startAnalytics();
    AnalyticsUtils::setMapSelectionSource([] { return AnalyticsUtils::MapSelection{"Ankara", 3}; });
    // Against the 60 total days set in SetUp, 50 days left make the expected current_day of 10.
    // The period 2028 is the firstElectionYear from the same data.
    vorn::CurrentGame::json()["daysLeft"] = 50;
    vorn::CurrentGame::setBudget(120);
    AnalyticsUtils& a = *AnalyticsUtils::current();
    a.logStartGameParty("custom_party_choose", "ABC");
    a.logStartGameLeader("real_leader_choose", "Ada");
    a.logMiniGameComplete("minigame_meeting_success", 75.5f);
    a.logDay("day_passed");
    a.logElectionComplete(2);
    a.logCityBuilding("city_build_kamu", "hospital");
    a.logSelectPolitics({1, 2, 3}, {"TR", "DE", "FR"}, {"A", "B", "C"});
    // The source is set through a static call and is not tied to this test's component, so it is
    // cleared once the events are logged.
    AnalyticsUtils::setMapSelectionSource(nullptr);

    const auto& events = analyticsEvents->events();
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(describe(events[0]), std::vector<std::string>{"party_name=ABC"});
    EXPECT_EQ(describe(events[1]), std::vector<std::string>{"leader_name=Ada"});
    EXPECT_EQ(describe(events[2]), (std::vector<std::string>{"score=75.500000", "city=Ankara", "level=3"}));
    EXPECT_EQ(describe(events[3]), (std::vector<std::string>{"current_day=10", "period=2028", "budget=120"}));
    EXPECT_EQ(describe(events[4]), (std::vector<std::string>{"rank=2", "period=2028", "party=ABC", "leader=Ada"}));
    EXPECT_EQ(describe(events[5]), (std::vector<std::string>{"building=hospital", "city=Ankara"}));
    EXPECT_EQ(describe(events[6]), (std::vector<std::string>{"ideology_1=1", "ideology_2=2", "ideology_3=3", "country_1=TR",
                                                             "country_2=DE", "country_3=FR", "party_1=A", "party_2=B",
                                                             "party_3=C"}));
    // The social channel gets the same events with the same parameters.
    ASSERT_GE(socialEvents->events().size(), 7u);
    // Compares from the end, because the social recorder may also hold events of its own, such as
    // "app_activated", ahead of these.
    EXPECT_EQ(describe(socialEvents->events().back()), describe(events[6]));
}

TEST_F(AnalyticsUtilsTest, TheGoldParameterIsTheWalletsGold) {
    startAnalytics();
    vorn::ContentsData::json()["commonParams"].add("startGold", 25);
    struct Case {
        const char* profile;
        const char* gold;
    };
    const Case cases[] = {
        {R"({})", "gold=25"},  // no gold yet: the start gold, as the wallet reads it
        {R"({"gold": "42"})", "gold=42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        vorn::Permanent::setJson(vorn::JsonNode::parse(c.profile).document.value());
        AnalyticsUtils::current()->logBudgetUnder5("budget_below_5", 3);
        AnalyticsUtils::current()->logStockChanges("gold_earn", 1);
        const auto& events = analyticsEvents->events();
        ASSERT_GE(events.size(), 2u);
        // Events of both cases pile up in one recorder, so the pair just logged is read from the
        // end. Gold is the second parameter of the budget event and the third of the stock event.
        EXPECT_EQ(describe(events[events.size() - 2])[1], c.gold);
        EXPECT_EQ(describe(events.back())[2], c.gold);
    }
    // Removes the profile set in the loop, so its gold of 42 does not remain as the current state.
    vorn::Permanent::clearAll();
}

TEST_F(AnalyticsUtilsTest, PageViewCarriesThePageAsParameterAndAsTheSocialValue) {
    startAnalytics();
    AnalyticsUtils::current()->logHowToPlayPageView(4);
    ASSERT_EQ(analyticsEvents->events().size(), 1u);
    EXPECT_EQ(describe(analyticsEvents->events()[0]), std::vector<std::string>{"page=4"});
    // Only the social event has a value of its own next to the parameters. It is a float, hence
    // 4.0f there against the integer text "page=4".
    EXPECT_FALSE(analyticsEvents->events()[0].value.has_value());
    const auto& social = socialEvents->events().back();
    EXPECT_EQ(social.name, "how_to_play_page_view");
    EXPECT_EQ(describe(social), std::vector<std::string>{"page=4"});
    EXPECT_EQ(social.value, 4.0f);
}

TEST_F(AnalyticsUtilsTest, CrashTestRunsOnlyBehindItsContentSwitch) {
    startAnalytics();
    auto crash = std::make_shared<services::MemoryEventSink>();
    services::CrashReporter::addSink(crash);
    AnalyticsUtils& a = *AnalyticsUtils::current();
    // The content data from SetUp has no such switch, and a missing switch counts as off: nothing
    // is thrown and nothing recorded.
    EXPECT_NO_THROW(a.sendCrashTestEvent());
    EXPECT_TRUE(crash->events().empty());

    vorn::ContentsData::json()["commonParams"]["throwErrorFromWatchAd"] = true;
    EXPECT_THROW(a.sendCrashTestEvent(), services::CrashTestException);
    EXPECT_EQ(services::CrashReporter::logLevel(), services::CrashLogLevel::Debug);
    EXPECT_EQ(crash->names(), (std::vector<std::string>{"crash_log", "crash_non_fatal"}));

    // Left uncaught in a button's click, the engine reports it and the crash service records it.
    struct TestButton : engine::Component {
        void update() override { AnalyticsUtils::current()->sendCrashTestEvent(); }
    };
    // Empties the recorder so that the "crash" found below can only come from the exception thrown
    // inside the frame.
    crash->clear();
    engine::Log::setQuiet(true);
    engine::GameObject::create("TestCrash")->addComponent<TestButton>();
    // The update throws on every frame it runs, so a single frame is enough. The exception must
    // not reach the test; the engine catches it and the loop returns.
    engine::FrameLoop::runFrames(1);
    engine::Log::setQuiet(false);
    EXPECT_EQ(crash->names().back(), "crash");
    // This sink was added by the test itself, and the fixture's TearDown removes only its own two.
    services::CrashReporter::removeSink(crash);
}

TEST_F(AnalyticsUtilsTest, UserPropertiesGoOnlyToAReadyService) {
    auto* analytics = host->addComponent<AnalyticsUtils>();
    // No frame has run since the component was added, so the service is not ready and the property
    // is dropped. The exact one-element list below shows that it isn't sent later either.
    analytics->sendProperty("party", "ABC");
    EXPECT_TRUE(analyticsEvents->events().empty());
    startAnalytics();
    analytics->sendProperty("party", "ABC");
    ASSERT_EQ(analyticsEvents->names(), std::vector<std::string>{"user_property"});
}

}  // namespace
}  // namespace ads_test
