// The garage bot buys what it is asked for through the pointer path, keeps its reserve, and
// comes back to the headquarters; an unsure one takes longer.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "hq/garage/garage_bot.h"
#include "state/current_game.h"
#include "state/garage_effects.h"
#include "state/stocks.h"
#include "tests/hq/garage/garage_fixture.h"

namespace vorn::test {
namespace {

class GarageBotTest : public GarageTest {
protected:
    // Seconds of play until the bot is done, at most `limit`.
    float play(float skill, std::vector<std::string> wants, int reserve) {
        loadHq();
        auto* bot = engine::GameObject::create("GarageBot")->addComponent<GarageBot>(*script_, skill, std::move(wants), reserve);
        float played = 0.0f;
        while (!bot->done() && played < 60.0f) {
            seconds(0.25f);
            played += 0.25f;
        }
        EXPECT_TRUE(bot->done());
        return played;
    }
};

TEST_F(GarageBotTest, BuysItsWishesThroughTheMenuAndComesBack) {
    Stocks::setBudget(400);
    // Two police cars and the strong engine (60 + 60 + 150); the racing engine costs gold it has
    // not got enough of, and the roof with flags would cut into the reserve.
    Stocks::setGold(5);
    play(1.0f, {"convoy.police", "convoy.police", "bus.engine2", "bus.engine3", "bus.roof.flags"}, 100);
    EXPECT_EQ(GarageEffects::policeCount(), 2);
    EXPECT_EQ(CurrentGame::HQ()["garage"]["bus"]["slots"]["engine"].str(), "bus.engine2");
    EXPECT_EQ(CurrentGame::HQ()["garage"]["bus"]["slots"]["roof"].str(), "bus.roof.none");
    EXPECT_EQ(Stocks::budget(), 400 - 270);
    EXPECT_EQ(Stocks::gold(), 5);
    EXPECT_EQ(hq().menuType(), "manage");
}

TEST_F(GarageBotTest, AnUnsurePlayerGetsThereSlower) {
    float took[2] = {};
    for (int i = 0; i < 2; ++i) {
        newGame();
        Stocks::setBudget(400);
        took[i] = play(i == 0 ? 1.0f : 0.0f, {"convoy.police"}, 0);
        EXPECT_EQ(GarageEffects::policeCount(), 1);
        EXPECT_EQ(Stocks::budget(), 400 - 60);
    }
    EXPECT_GT(took[1], 2 * took[0]);
}

}  // namespace
}  // namespace vorn::test
