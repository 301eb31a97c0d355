/*
 * Checks where the camera stands when the headquarters opens, with and without the start
 * cut-scene. Both ways must end with the rig on the president's room; the cut-scene must also have
 * begun high up behind the closed street front.
 */
#include <gtest/gtest.h>

#include "hq/building/floor_hq.h"
#include "hq/building/room_hq.h"
#include "tests/hq/hq_fixture.h"
#include "ui/building_front.h"

namespace vorn::test {
namespace {

class HqScreenTest : public HqTest {};

TEST_F(HqScreenTest, OpensOnThePresidentsRoom) {
    newGame();
    loadHq();
    ASSERT_TRUE(hq().presidentRoom);
    const engine::Vector3 room = hq().presidentRoom->transform().position();
    const engine::Vector3 rig = camera().transform().position();
    EXPECT_NEAR(rig.x, room.x, 0.01f);
    EXPECT_NEAR(rig.y, room.y, 0.01f);
}

TEST_F(HqScreenTest, ANewGameOpensWithTheStartCutScene) {
    newGame();
    // Cleared after newGame() so that this load plays the cut-scene; the screen sets it to true
    // again.
    HQ::showStartCutScene = false;
    load("HQ");
    // From high above, with the street front closed, before the flight down to the president.
    bool sawFromAbove = false;
    for (int i = 0; i < 600 && !hq().started(); ++i) {
        frames(1);
        // Sampled on every frame, since the view from above is gone once the start ends. All three
        // conditions must hold on the same frame.
        sawFromAbove |= camera().cam->transform().localPosition().z < -90 && camera().transform().position().y > 8.0f &&
                        BuildingFront::instance->state;
    }
    ASSERT_TRUE(hq().started());
    EXPECT_TRUE(sawFromAbove);
    EXPECT_TRUE(HQ::showStartCutScene);
    settle();
    const engine::Vector3 room = hq().presidentRoom->transform().position();
    EXPECT_NEAR(camera().transform().position().x, room.x, 0.01f);
    EXPECT_NEAR(camera().transform().position().y, room.y, 0.01f);
    EXPECT_FALSE(BuildingFront::instance->state);
}

}  // namespace
}  // namespace vorn::test
