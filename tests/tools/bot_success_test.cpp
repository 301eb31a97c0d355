/*
 * Feeds small hand-written tables through the JSON parser and checks the numbers drawn from them.
 * A table has one row of sorted samples per skill for each game; a draw picks a sample by quantile
 * and blends the rows of the neighbouring skills. The last test turns to the table that ships with
 * the tool.
 */
#include "tools/bot_success.h"

#include <gtest/gtest.h>

namespace vorn::tools {
namespace {

BotSuccess tableOf(const char* text) {
    std::string error;
    auto table = BotSuccess::fromJson(nlohmann::json::parse(text), error);
    EXPECT_TRUE(table) << error;
    // The failure is already recorded above; the shipped table only gives the caller something to
    // go on with.
    return table ? *table : BotSuccess::shipped();
}

TEST(BotSuccess, DrawsTheQuantileAndBlendsBetweenSkills) {
    const BotSuccess table = tableOf(R"({"skills": [0, 0.5, 1],
        "games": {"meeting": [[0, 20], [40, 60], [80, 100]], "visit1": [[-1, -1], [-1, 50], [70, 90]],
                  "visit2": [[0, 0], [0, 0], [10, 10]]}})");
    EXPECT_FLOAT_EQ(table.draw("meeting", 0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(table.draw("meeting", 0.0f, 0.99f), 20.0f);
    // Skill 0.75 lies halfway between 0.5 and 1, whose lowest samples are 40 and 80, so the blend
    // is 60.
    EXPECT_FLOAT_EQ(table.draw("meeting", 0.75f, 0.0f), 60.0f);
    EXPECT_FLOAT_EQ(table.draw("meeting", 0.75f, 1.0f), 80.0f) << "q = 1 is the highest sample";
    EXPECT_FLOAT_EQ(table.draw("meeting", 2.0f, 0.0f), 80.0f) << "skills beyond the grid stand at its ends";
    // A broken-down drive is not blended: the nearer skill's outcome stands.
    EXPECT_FLOAT_EQ(table.draw("visit1", 0.6f, 0.0f), BotSuccess::kAbandoned);
    EXPECT_FLOAT_EQ(table.draw("visit1", 0.9f, 0.0f), 70.0f);
    // At this quantile both rows give a finished drive, 50 and 90, so they are blended to 70.
    EXPECT_FLOAT_EQ(table.draw("visit1", 0.75f, 0.9f), 70.0f);
    EXPECT_FLOAT_EQ(table.draw("visit9", 1.0f, 0.0f), 10.0f) << "a level beyond the table plays as its highest";
    EXPECT_FALSE(table.has("TV"));
}

TEST(BotSuccess, TheExpectedFactorCountsAGivenUpDriveAsTheFullLoss) {
    const BotSuccess table = tableOf(R"({"skills": [0, 1], "games": {"meeting": [[50, 100], [100, 100]],
        "visit1": [[-1, 100], [100, 100]]}})");
    // A percent s counts as 2s - 100: the samples 50 and 100 become 0 and 100, with a mean of 50.
    EXPECT_FLOAT_EQ(table.expectedFactor("meeting", 0.0f), 50.0f);
    EXPECT_FLOAT_EQ(table.expectedFactor("meeting", 1.0f), 100.0f);
    // The given-up drive counts as -100 and the other as 100, mean 0. Putting -1 into the formula
    // would give -102 and a mean of -1.
    EXPECT_FLOAT_EQ(table.expectedFactor("visit1", 0.0f), 0.0f);
}

TEST(BotSuccess, TablesOfTheWrongShapeAreRefused) {
    // In turn: not an object, no skills, skills in falling order, one row for two skills, rows of
    // unequal length, and a sample that is not a number.
    for (const char* text : {R"([])", R"({"skills": [], "games": {}})", R"({"skills": [0.5, 0.2], "games": {}})",
                             R"({"skills": [0, 1], "games": {"meeting": [[1]]}})",
                             R"({"skills": [0, 1], "games": {"meeting": [[1], [1, 2]]}})",
                             R"({"skills": [0, 1], "games": {"meeting": [[1], ["a"]]}})"}) {
        std::string error;
        EXPECT_FALSE(BotSuccess::fromJson(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(BotSuccess, TheShippedTableCoversEveryMiniGameAndDriveLevel) {
    const BotSuccess& table = BotSuccess::shipped();
    for (const char* game : {"meeting", "penalty", "TV", "law", "board", "visit1", "visit6"}) EXPECT_TRUE(table.has(game)) << game;
}

}  // namespace
}  // namespace vorn::tools
