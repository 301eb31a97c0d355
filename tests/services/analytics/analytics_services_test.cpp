/*
 * Checks that events reach the right channel, in memory and on disk. Analytics, social and crash
 * reporting are static services, each given its own in-memory sink for the length of a test, so a
 * test can see what was sent where. The social channel needs an init() and a frame before it
 * accepts events, while the dependency check answers from another thread and is awaited through a
 * future. One test points the file sinks at a temporary directory and reads the JSON lines back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "services/analytics/analytics_files.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/crash_reporter.h"
#include "services/analytics/event_sink.h"
#include "services/analytics/social_service.h"

namespace {

namespace fs = std::filesystem;
using services::AnalyticsService;
using services::MemoryEventSink;
using services::SocialService;

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count in the caller.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsServicesTest : public ::testing::Test {
protected:
    // The services are static and keep their sinks between tests, so TearDown has to remove the
    // very same pointers.
    void SetUp() override {
        engine::World::reset();
        AnalyticsService::addSink(analytics);
        SocialService::addSink(social);
        services::CrashReporter::addSink(crash);
    }
    void TearDown() override {
        AnalyticsService::removeSink(analytics);
        SocialService::removeSink(social);
        services::CrashReporter::removeSink(crash);
        // Also covers a test that stopped at a failed ASSERT before closing the files itself.
        services::AnalyticsFiles::close();
        engine::Settings::setCurrent(engine::Settings());
        engine::World::reset();
    }
    std::shared_ptr<MemoryEventSink> analytics = std::make_shared<MemoryEventSink>();
    std::shared_ptr<MemoryEventSink> social = std::make_shared<MemoryEventSink>();
    std::shared_ptr<MemoryEventSink> crash = std::make_shared<MemoryEventSink>();
};

TEST_F(AnalyticsServicesTest, JsonLineKeepsTheParametersInOrderWithTheirTypes) {
    // The time is 1767225600 s after the epoch, midnight UTC on 1 January 2026, plus 250 ms, which
    // gives the .250Z in the line. With no value set, the line must have no "value" key.
    services::RecordedEvent event{"day_passed",
                                  {{"current_day", 3}, {"period", 2028}, {"budget", 12.5f}, {"city", std::string("İzmir")}},
                                  std::nullopt,
                                  std::chrono::system_clock::time_point(std::chrono::milliseconds(1767225600250))};
    const std::string line = services::JsonLinesFileSink::toJsonLine(event);
    EXPECT_EQ(line,
              R"({"time":"2026-01-01T00:00:00.250Z","event":"day_passed","params":{"current_day":3,"period":2028,)"
              R"("budget":12.5,"city":"İzmir"}})");
    // As a double, 0.1f would print as 0.10000000149011612, so the sink must write the short float
    // form. The closing brace in the searched text rules out further digits.
    event.value = 0.1f;
    EXPECT_NE(services::JsonLinesFileSink::toJsonLine(event).find(R"("value":0.1})"), std::string::npos);
}

TEST_F(AnalyticsServicesTest, SocialChannelRefusesEventsUntilInitialised) {
    // The refused event is dropped, not queued: "early" is absent from the names compared at the
    // end.
    EXPECT_FALSE(SocialService::logAppEvent("early", std::nullopt, {}));
    int done = 0;
    SocialService::init([&] { ++done; });
    // Initialising completes on a frame, not inside init(), so the callback and the flag are
    // checked after one has run.
    EXPECT_FALSE(SocialService::isInitialized());
    engine::FrameLoop::runFrames(1);
    EXPECT_TRUE(SocialService::isInitialized());
    EXPECT_EQ(done, 1);
    SocialService::activateApp();
    EXPECT_TRUE(SocialService::logAppEvent("how_to_play_page_view", 2.0f, {{"page", 2}}));
    ASSERT_EQ(social->names(), (std::vector<std::string>{"app_activated", "how_to_play_page_view"}));
    EXPECT_EQ(social->events()[1].value, 2.0f);
}

TEST_F(AnalyticsServicesTest, DependencyCheckAnswersOnAWorkerThreadAndFollowsTheSetting) {
    for (bool enabled : {true, false}) {
        engine::Settings::setCurrent(
            engine::Settings::fromText(enabled ? R"({"analytics": {"enabled": true}})" : R"({"analytics": {"enabled": false}})",
                                       "test"));
        // A promise can be fulfilled just once, so each round has its own. It carries the status
        // together with the id of the thread that called back.
        std::promise<std::pair<services::DependencyStatus, std::thread::id>> answer;
        AnalyticsService::checkAndFixDependenciesAsync(
            [&](services::DependencyStatus status) { answer.set_value({status, std::this_thread::get_id()}); });
        auto future = answer.get_future();
        // A bounded wait: a callback that does not come fails the test, whereas get() alone would
        // block without end.
        ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        const auto [status, thread] = future.get();
        EXPECT_EQ(status, enabled ? services::DependencyStatus::Available : services::DependencyStatus::UnavailableDisabled);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsServicesTest, FilesInTheDataDirGetOneLinePerEvent) {
    std::random_device random;
    // The process id and a random number keep test runs on the same machine out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("vorn-analytics-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    services::AnalyticsFiles::setDataDir(dir);
    AnalyticsService::logEvent("gold_earn", {{"amount", 5}});
    AnalyticsService::setUserProperty("party", "ABC");
    SocialService::init({});
    // Without this frame the social channel would still be uninitialised and would refuse the
    // event below.
    engine::FrameLoop::runFrames(1);
    SocialService::logAppEvent("anket", std::nullopt, {});
    services::CrashReporter::recordNonFatal("T", "m");
    // Closed before reading, so that no line is still waiting in a buffer.
    services::AnalyticsFiles::close();

    const auto events = readLines(dir / "analytics" / "analytics-events.jsonl");
    // Setting a user property is written as an event too, named user_property with the value in
    // its params, hence two lines.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(events[0])["params"]["amount"], 5);
    EXPECT_EQ(nlohmann::json::parse(events[1])["event"], "user_property");
    EXPECT_EQ(nlohmann::json::parse(events[1])["params"]["value"], "ABC");
    const auto socialLines = readLines(dir / "analytics" / "social-events.jsonl");
    ASSERT_EQ(socialLines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(socialLines[0])["event"], "anket");
    EXPECT_EQ(readLines(dir / "analytics" / "crash-reports.jsonl").size(), 1u);
    // The error_code form does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST_F(AnalyticsServicesTest, CrashReporterRecordsExceptionsTheEngineCaught) {
    services::CrashReporter::install();
    // Throws out of update() so that the engine's frame loop has to catch it; the loop survives
    // and the reporter gets the message.
    struct Thrower : engine::Component {
        void update() override { throw services::CrashTestException("boom"); }
    };
    engine::GameObject::create("Thrower")->addComponent<Thrower>();
    // Silences the expected error output for this one frame. The crash must be recorded even while
    // the log is quiet.
    engine::Log::setQuiet(true);
    engine::FrameLoop::runFrames(1);
    engine::Log::setQuiet(false);
    ASSERT_FALSE(crash->events().empty());
    EXPECT_EQ(crash->events()[0].name, "crash");
    // Null when the parameter is missing and also when it holds another type than a string, so the
    // assertion below covers both.
    const auto* description = std::get_if<std::string>(crash->events()[0].param("description"));
    ASSERT_NE(description, nullptr);
    EXPECT_NE(description->find("boom"), std::string::npos);

    // An ordinary error line is not a crash.
    crash->clear();
    engine::Log::error("scene not registered: \"X\"");
    EXPECT_TRUE(crash->events().empty());
}

}  // namespace
