#include <gtest/gtest.h>

#include "hq/building/floor_hq.h"
#include "hq/building/room_hq.h"
#include "tests/hq/hq_fixture.h"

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

}  // namespace
}  // namespace vorn::test
