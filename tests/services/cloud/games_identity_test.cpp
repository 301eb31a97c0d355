#include "services/cloud/games_identity.h"

#include <fstream>

#include <gtest/gtest.h>

#include "cloud_test_support.h"
#include "engine/platform/settings.h"

namespace {

using services::GamesIdentity;

TEST(GamesIdentity, IsMadeOnceAndKeptInTheFile) {
    cloudtest::TempDir dir;
    const auto file = dir.path() / "data" / "games_identity.json";
    const auto first = GamesIdentity::forInstall(engine::Settings(), file);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->playerId.empty());
    EXPECT_FALSE(first->displayName.empty());
    ASSERT_TRUE(std::filesystem::exists(file));

    const auto again = GamesIdentity::forInstall(engine::Settings(), file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->playerId, first->playerId);
    EXPECT_EQ(again->displayName, first->displayName);

    cloudtest::TempDir other;
    const auto elsewhere = GamesIdentity::forInstall(engine::Settings(), other.path() / "games_identity.json");
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere->playerId, first->playerId);
}

TEST(GamesIdentity, SettingsWinOverTheFile) {
    cloudtest::TempDir dir;
    const auto file = dir.path() / "games_identity.json";
    const auto kept = GamesIdentity::forInstall(engine::Settings(), file);
    ASSERT_TRUE(kept);

    const auto both = GamesIdentity::forInstall(
        engine::Settings::fromText(R"({"games": {"playerId": "p-7", "displayName": "Ayşe"}})", "test"), file);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->playerId, "p-7");
    EXPECT_EQ(both->displayName, "Ayşe");

    const auto nameOnly =
        GamesIdentity::forInstall(engine::Settings::fromText(R"({"games": {"displayName": "Ali"}})", "test"), file);
    ASSERT_TRUE(nameOnly);
    EXPECT_EQ(nameOnly->playerId, kept->playerId);
    EXPECT_EQ(nameOnly->displayName, "Ali");
}

TEST(GamesIdentity, ABrokenFileIsNeitherUsedNorReplaced) {
    cloudtest::TempDir dir;
    const auto file = dir.path() / "games_identity.json";
    std::ofstream(file) << R"({"playerId": 5})";
    EXPECT_FALSE(GamesIdentity::forInstall(engine::Settings(), file));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"playerId": 5})");
}

}  // namespace
