/*
 * Checks how a list of command-line words becomes the program's options. Each case passes
 * parseAppOptions its words, without a program name in front, and an error string that the call
 * fills when it refuses. Accepted lines are compared field by field, defaults included; refused
 * ones must give an empty optional.
 */
#include <gtest/gtest.h>

#include "app/app_options.h"

namespace {

TEST(AppOptionsTest, ReadsModesSizesAndPaths) {
    std::string error;
    const auto options = vorn::parseAppOptions({"--screenshot", "out.png", "--frames", "30", "--scene", "Map",
                                                "--size", "1920x1080", "--data-dir", "/tmp/d", "--script=x"},
                                               error);
    // "--script=x" is not a form the program takes.
    EXPECT_FALSE(options);
    EXPECT_NE(error.find("--script=x"), std::string::npos);

    // The same words without the refused one, so that word alone caused the refusal above. Success
    // is read from the optional, since the error string is shared by the calls.
    const auto good = vorn::parseAppOptions(
        {"--screenshot", "out.png", "--frames", "30", "--scene", "Map", "--size", "1920x1080", "--data-dir", "/tmp/d"},
        error);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->screenshotFile, "out.png");
    EXPECT_EQ(good->frames, 30);
    EXPECT_EQ(good->scene, "Map");
    EXPECT_EQ(good->width, 1920);
    EXPECT_EQ(good->height, 1080);
    EXPECT_EQ(good->paths.dataDir->string(), "/tmp/d");
    EXPECT_FALSE(good->headless);

    const auto plain = vorn::parseAppOptions({}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scene, "MainMenu");
    EXPECT_EQ(plain->width, 1280);
    EXPECT_EQ(plain->height, 720);
}

// The word after "--new-game" is the party unless it is itself a flag or the list ends there. In
// "--new-game --scene HQ" the party stays empty and the scene must still be HQ, which shows that
// "--scene" was not swallowed as a tag.
TEST(AppOptionsTest, NewGameTakesAnOptionalPartyButNeverTheNextFlag) {
    struct Case {
        std::vector<std::string> arguments;
        bool newGame;
        std::string party;
        std::string scene;
    };
    for (const Case& c : std::vector<Case>{
             {{"--new-game", "--scene", "HQ"}, true, "", "HQ"},
             {{"--new-game", "KLP", "--scene", "HQ"}, true, "KLP", "HQ"},
             {{"--scene", "Map", "--new-game"}, true, "", "Map"},
             {{"--scene", "Map", "--new-game", "GKP", "--headless"}, true, "GKP", "Map"},
             {{"--scene", "Map"}, false, "", "Map"}}) {
        std::string error;
        const auto options = vorn::parseAppOptions(c.arguments, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->newGame, c.newGame) << c.arguments.front();
        EXPECT_EQ(options->newGameParty, c.party) << c.arguments.front();
        EXPECT_EQ(options->scene, c.scene);
    }
}

TEST(AppOptionsTest, AutoplayReadsItsPeriodsSeedSkillPartySpeedStuckLimitAndContinue) {
    std::string error;
    const auto plain = vorn::parseAppOptions({"--autoplay", "--headless"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->autoplay.on);
    EXPECT_EQ(plain->autoplay.periods, 1);
    EXPECT_FALSE(plain->autoplay.seed);
    EXPECT_FLOAT_EQ(plain->autoplay.skill, 0.8f);
    EXPECT_EQ(plain->autoplay.speed, 1);
    EXPECT_FALSE(plain->autoplay.continueGame);

    // Periods 3, skill 0.35 and speed 8 all differ from the defaults checked above, so a flag that
    // is read but not stored would show.
    const auto full = vorn::parseAppOptions({"--autoplay", "--periods", "3", "--seed", "0", "--skill", "0.35", "--party",
                                             "KLP", "--speed", "8", "--stuck-seconds", "2.5", "--continue"},
                                            error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->autoplay.periods, 3);
    // Zero is a real seed, so presence is checked apart from the value.
    ASSERT_TRUE(full->autoplay.seed);
    EXPECT_EQ(*full->autoplay.seed, 0u);
    EXPECT_FLOAT_EQ(full->autoplay.skill, 0.35f);
    EXPECT_EQ(full->autoplay.party, "KLP");
    EXPECT_EQ(full->autoplay.speed, 8);
    EXPECT_FLOAT_EQ(full->autoplay.stuckSeconds, 2.5f);
    EXPECT_TRUE(full->autoplay.continueGame);
}

TEST(AppOptionsTest, RefusesMissingAndMalformedValues) {
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "-2"}, {"--frames", "3x"}, {"--size", "100"}, {"--size", "0x10"},
             {"--screenshot"}, {"--wat"}, {"--periods", "0"}, {"--speed", "fast"}, {"--skill", "1.5"},
             {"--skill", "-0.1"}, {"--seed", "-1"}, {"--stuck-seconds", "0"}, {"--party"}}) {
        // A fresh string for each row, so the message of an earlier refusal cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(vorn::parseAppOptions(bad, error)) << bad.front();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
