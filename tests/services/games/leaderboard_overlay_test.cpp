#include "services/games/leaderboard_overlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/services/cloud/cloud_test_support.h"

namespace {

using services::CloudSaveService;
using services::LeaderboardOverlay;

class LeaderboardOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        engine::UiSystem::install();
        server = cloudtest::startServer(dir);
        ASSERT_TRUE(server);
    }
    void TearDown() override { engine::World::reset(); }

    static void submit(CloudSaveService& service, std::int64_t score) {
        bool answered = false;
        service.submitScore("period_score", score, [&](std::optional<std::int64_t>) { answered = true; });
        ASSERT_TRUE(cloudtest::pumpUntil([&] { return answered; }));
    }
    static std::string text(const char* path) {
        engine::GameObject* object = engine::GameObject::find(std::string("GamesLeaderboard/Panel/") + path);
        return object ? object->getComponent<engine::Text>()->text() : std::string("<missing>");
    }

    cloudtest::TempDir dir;
    std::unique_ptr<vorn::EmbeddedServer> server;
};

TEST_F(LeaderboardOverlayTest, ListsTheKeptScoresBestFirstWithThePlayersOwnLineAndCloses) {
    CloudSaveService ada({server->baseUrl(), services::GamesIdentity{"p-1", "Ada"}});
    CloudSaveService bora({server->baseUrl(), services::GamesIdentity{"p-2", "Bora"}});
    ada.signIn(false);
    bora.signIn(false);
    submit(ada, 4250);
    submit(bora, 6100);

    LeaderboardOverlay* overlay = LeaderboardOverlay::open(ada, "period_score");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(LeaderboardOverlay::open(ada, "period_score"), nullptr) << "one at a time";
    EXPECT_EQ(text("Status"), "Loading...");
    ASSERT_TRUE(cloudtest::pumpUntil([] { return !text("Lines/Line0").empty(); }));
    EXPECT_EQ(text("Lines/Line0"), "1.  Bora  6100");
    EXPECT_EQ(text("Lines/Line1"), "2.  Ada  4250");
    EXPECT_EQ(text("Lines/Line2"), "");
    EXPECT_EQ(text("Me"), "2.  Ada  4250");
    EXPECT_EQ(text("Status"), "");

    engine::GameObject::find("GamesLeaderboard/Panel/CloseButton")->getComponent<engine::Button>()->click();
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(LeaderboardOverlay::showing(), nullptr);
    EXPECT_EQ(engine::GameObject::find("GamesLeaderboard"), nullptr);
}

TEST_F(LeaderboardOverlayTest, AnUnreachableBackendSaysSo) {
    CloudSaveService service({cloudtest::closedBaseUrl(), services::GamesIdentity{"p-1", "Ada"}});
    service.signIn(false);
    ASSERT_NE(LeaderboardOverlay::open(service, "period_score"), nullptr);
    ASSERT_TRUE(cloudtest::pumpUntil([] { return text("Status") != "Loading..."; }));
    EXPECT_EQ(text("Status"), "The leaderboard cannot be reached");
    EXPECT_EQ(text("Lines/Line0"), "");
}

}  // namespace
