#include "services/cloud/cloud_save_service.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cloud_test_support.h"
#include "engine/core/main_thread_queue.h"

namespace {

using services::CloudSaveService;
using services::GamesIdentity;

// Every notification in the order it arrived.
struct Recorder {
    explicit Recorder(CloudSaveService& service) {
        service.initializeComplete.subscribe([this] { events.push_back("init"); });
        service.signedInChanged.subscribe([this](bool in) { events.push_back(in ? "signedIn" : "signedOut"); });
        service.signInFailed.subscribe([this] { events.push_back("signInFailed"); });
        service.cloudLoadComplete.subscribe([this](bool ok) { events.push_back(ok ? "loaded" : "loadFailed"); });
    }
    bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    std::vector<std::string> events;
};

GamesIdentity player(const std::string& id) { return {id, "Player " + id}; }

class CloudSaveServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = cloudtest::startServer(dir);
        ASSERT_TRUE(server);
    }
    CloudSaveService::Options options(const std::string& id) { return {server->baseUrl(), player(id)}; }

    cloudtest::TempDir dir;
    std::unique_ptr<vorn::EmbeddedServer> server;
};

struct StartCase {
    const char* name;
    bool withIdentity;
    bool serverUp;
    std::vector<std::string> expected;
};

// Each start reports its three outcomes, later than the call, whatever goes wrong.
TEST_F(CloudSaveServiceTest, InitialiseReportsThreeNotificationsOnALaterDrain) {
    const std::vector<StartCase> cases = {
        {"signed in, backend up", true, true, {"init", "signedIn", "loaded"}},
        {"signed in, backend unreachable", true, false, {"init", "signedIn", "loadFailed"}},
        {"no identity", false, true, {"init", "signInFailed", "loadFailed"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloudSaveService::Options o{c.serverUp ? server->baseUrl() : cloudtest::closedBaseUrl(),
                                    c.withIdentity ? std::optional(player("p-1")) : std::nullopt};
        CloudSaveService service(o);
        Recorder recorder(service);
        service.initialize(true, true, true);
        EXPECT_TRUE(recorder.events.empty());
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.events.size() == 3; }));
        EXPECT_EQ(recorder.events, c.expected);
        EXPECT_EQ(service.isSignedIn(), c.withIdentity);
    }
}

TEST_F(CloudSaveServiceTest, PushedVariablesComeBackForTheSamePlayerOnly) {
    {
        CloudSaveService first(options("p-1"));
        Recorder recorder(first);
        first.initialize(true, true, true);
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("loaded"); }));
        EXPECT_EQ(first.getString("cloud_save_slot_1"), "");
        first.setString("cloud_save_slot_1", "slot one");
        first.setString("cloud_pemanent", "profile");
        ASSERT_TRUE(first.push());
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return first.pushesInFlight() == 0; }));
    }
    CloudSaveService again(options("p-1"));
    Recorder againEvents(again);
    again.signIn(true);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return againEvents.has("loaded"); }));
    EXPECT_EQ(again.getString("cloud_save_slot_1"), "slot one");
    EXPECT_EQ(again.getString("cloud_pemanent"), "profile");

    CloudSaveService other(options("p-2"));
    Recorder otherEvents(other);
    other.signIn(true);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return otherEvents.has("loaded"); }));
    EXPECT_EQ(other.getString("cloud_save_slot_1"), "");
}

// Saves a moment apart (a purchase, then the day's end) each push; the backend must end with
// the last of them, or the next start's merge brings back an older game.
TEST_F(CloudSaveServiceTest, TheLastOfPushesInQuickSuccessionIsWhatTheCloudKeeps) {
    constexpr int kPushes = 12;
    {
        CloudSaveService writer(options("p-1"));
        Recorder recorder(writer);
        writer.initialize(true, true, true);
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("loaded"); }));
        for (int i = 1; i <= kPushes; ++i) {
            writer.setString("cloud_save_slot_0", "save " + std::to_string(i));
            ASSERT_TRUE(writer.push());
        }
        EXPECT_LE(writer.pushesInFlight(), 2) << "the sends overlap, so they may arrive in any order";
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return writer.pushesInFlight() == 0; }));
    }
    CloudSaveService reader(options("p-1"));
    Recorder events(reader);
    reader.signIn(true);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return events.has("loaded"); }));
    EXPECT_EQ(reader.getString("cloud_save_slot_0"), "save " + std::to_string(kPushes));
}

TEST_F(CloudSaveServiceTest, GamesScoresKeepEachPlayersBestAndListBestFirst) {
    CloudSaveService ada(options("p-1"));
    CloudSaveService bora(options("p-2"));
    ada.signIn(false);
    bora.signIn(false);
    // The best kept after the submission, once it has arrived.
    auto submit = [](CloudSaveService& service, std::int64_t score) {
        std::optional<std::int64_t> kept;
        bool answered = false;
        service.submitScore("period_score", score, [&](std::optional<std::int64_t> best) {
            kept = best;
            answered = true;
        });
        EXPECT_TRUE(cloudtest::pumpUntil([&] { return answered; }));
        return kept;
    };
    EXPECT_EQ(submit(ada, 3000), 3000);
    EXPECT_EQ(submit(ada, 2000), 3000) << "a lower score leaves the best";
    EXPECT_EQ(submit(bora, 5000), 5000);

    std::optional<CloudSaveService::Leaderboard> board;
    bool answered = false;
    ada.loadLeaderboard("period_score", [&](std::optional<CloudSaveService::Leaderboard> b) {
        board = std::move(b);
        answered = true;
    });
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return answered; }));
    ASSERT_TRUE(board);
    ASSERT_EQ(board->lines.size(), 2u);
    EXPECT_EQ(board->lines[0].displayName, "Player p-2");
    EXPECT_EQ(board->lines[0].score, 5000);
    EXPECT_EQ(board->lines[1].score, 3000);
    ASSERT_TRUE(board->me);
    EXPECT_EQ(board->me->rank, 2);
}

TEST_F(CloudSaveServiceTest, AScoreWithoutSignInOrBackendIsAnsweredLaterWithNothing) {
    struct Case {
        const char* name;
        CloudSaveService::Options options;
    };
    const std::vector<Case> cases = {
        {"no identity", {server->baseUrl(), std::nullopt}},
        {"backend unreachable", {cloudtest::closedBaseUrl(), player("p-1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudSaveService service(c.options);
        service.signIn(false);
        bool answered = false;
        std::optional<std::int64_t> best = 1;
        service.submitScore("period_score", 100, [&](std::optional<std::int64_t> b) {
            best = b;
            answered = true;
        });
        EXPECT_FALSE(answered) << "never inside the call";
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return answered; }));
        EXPECT_FALSE(best);
    }
}

TEST_F(CloudSaveServiceTest, NothingIsWrittenOrPushedWithoutSignInAndCloudSaving) {
    CloudSaveService service(options("p-3"));
    service.setString("cloud_pemanent", "x");
    EXPECT_EQ(service.getString("cloud_pemanent"), "");
    EXPECT_FALSE(service.push());

    Recorder recorder(service);
    service.initialize(false, true, true);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("loaded"); }));
    service.setString("cloud_pemanent", "x");
    EXPECT_EQ(service.getString("cloud_pemanent"), "");
    EXPECT_FALSE(service.push());
    service.setCloudSaving(true);
    service.setString("cloud_pemanent", "x");
    EXPECT_EQ(service.getString("cloud_pemanent"), "x");
}

TEST_F(CloudSaveServiceTest, ASignOutDuringTheLoadReportsItFailedAndKeepsNothing) {
    {
        CloudSaveService writer(options("p-4"));
        Recorder recorder(writer);
        writer.initialize(true, true, true);
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("loaded"); }));
        writer.setString("cloud_save_slot_0", "kept");
        ASSERT_TRUE(writer.push());
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return writer.pushesInFlight() == 0; }));
    }
    CloudSaveService service(options("p-4"));
    Recorder recorder(service);
    service.signIn(true);
    service.signOut();
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("loadFailed"); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"signedOut", "loadFailed"}));
    EXPECT_FALSE(service.isSignedIn());
    EXPECT_EQ(service.playerId(), "");
    EXPECT_EQ(service.getString("cloud_save_slot_0"), "");
}

// The backend can answer before the sign-out: the answer already waits in the queue.
TEST_F(CloudSaveServiceTest, ASignOutAfterTheAnswerCameStillReportsTheSignOutFirst) {
    CloudSaveService service(options("p-6"));
    Recorder recorder(service);
    service.signIn(false);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("signedIn"); }));
    service.loadFromCloud();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(engine::MainThreadQueue::instance().empty()) << "the load was never answered";
    service.signOut();
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.has("loadFailed"); }));
    int drains = 0;
    cloudtest::pumpUntil([&] { return ++drains > 20; });  // nothing more may come
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"signedIn", "signedOut", "loadFailed"}));
    EXPECT_EQ(service.playerId(), "");
}

// The main menu signs out and at once starts again, which signs in: the listener of the new
// start must hear only the new sign-in.
TEST_F(CloudSaveServiceTest, ASignInRightAfterASignOutReportsOnlyTheSignIn) {
    CloudSaveService service(options("p-5"));
    Recorder recorder(service);
    service.initialize(true, true, true);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.events.size() == 3; }));
    recorder.events.clear();
    service.signOut();
    service.signIn(true);
    ASSERT_TRUE(cloudtest::pumpUntil([&] { return recorder.events.size() == 2; }));
    int drains = 0;
    cloudtest::pumpUntil([&] { return ++drains > 20; });  // nothing more may come
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"signedIn", "loaded"}));
}

}  // namespace
