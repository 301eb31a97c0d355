#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "hq/building/floor_hq.h"
#include "hq/building/hq_layout.h"
#include "hq/building/room_hq.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

using engine::Vector2;
using engine::Vector3;

class PanCameraTest : public HqTest {
protected:
    void SetUp() override {
        HqTest::SetUp();
        newGame();
        loadHq();
    }
    static RoomHq& room(int floor, int slotId) {
        for (FloorHq* f : hq().floors()) {
            if (f->id != floor) continue;
            for (const auto& r : f->rooms()) {
                if (r && r->id == slotId) return *r;
            }
        }
        throw std::runtime_error("no such room");
    }
    static float camZ() { return camera().cam->transform().localPosition().z; }
    static Vector3 rig() { return camera().transform().position(); }
    static std::optional<Vector3> backdropAt(Vector2 screen) {
        const engine::Ray ray = camera().cam->screenPointToRay(screen);
        const auto hit = engine::Physics::raycast(ray.origin, ray.direction, 1000, camera().mapBgrLayerMask, true);
        return hit ? std::optional<Vector3>(hit->point) : std::nullopt;
    }
    void wheel(float steps) {
        script_->scroll(next(), {0, steps});
        frames(2);
    }
    void expectInsideLimits(const std::string& mode) {
        const MyConstraints& l = camera().limits;
        SCOPED_TRACE(mode);
        EXPECT_LE(l.minZ, l.maxZ);
        EXPECT_GE(rig().x, l.minX - 0.01f);
        EXPECT_LE(rig().x, l.maxX + 0.01f);
        EXPECT_GE(rig().y, l.minY - 0.01f);
        EXPECT_LE(rig().y, l.maxY + 0.01f);
        EXPECT_GE(camZ(), l.minZ - 0.01f);
        EXPECT_LE(camZ(), l.maxZ + 0.01f);
        EXPECT_TRUE(std::isfinite(camZ()));
    }
};

TEST_F(PanCameraTest, TapSelectsTheRoomUnderThePointerAndShowsItsMenu) {
    RoomHq& empty = room(0, 3);
    click(screenOfRoom(empty.gameObject()));
    ASSERT_EQ(hq().activeRoom.get(), &empty);
    EXPECT_TRUE(empty.selected());
    frames(20);
    EXPECT_EQ(text("Canvas/Screen/bottomPanelTitle"), Lang::text("ROOM_EMPTY"));
    EXPECT_TRUE(exists("Canvas/Screen/bottomPanelRoot/AddRoom"));

    // Another room takes the selection and its own menu.
    RoomHq& president = *hq().presidentRoom;
    click(screenOfRoom(president.gameObject()));
    frames(20);
    EXPECT_EQ(hq().activeRoom.get(), &president);
    EXPECT_FALSE(empty.selected());
    EXPECT_FALSE(exists("Canvas/Screen/bottomPanelRoot/AddRoom"));
    EXPECT_TRUE(exists("Canvas/Screen/bottomPanelRoot/customizePresident"));
    EXPECT_EQ(engine::GameObject::find("Canvas/Screen/bottomPanelRoot")->children().size(),
              static_cast<size_t>(ContentsData::json()["HQ"]["buildings"]["baskan"]["menu"].count()));
}

TEST_F(PanCameraTest, DoubleTapZoomsToTheRoomAndSlowTapsOnlySelect) {
    RoomHq& stairs = *hq().floors().front()->connectorRoom;
    const Vector2 at = screenOfRoom(stairs.gameObject());
    const float startX = rig().x;
    // Two taps 0.35 s apart: selected on release, the view stays.
    click(at);
    seconds(0.3f);
    click(at);
    settle();
    EXPECT_EQ(hq().activeRoom.get(), &stairs);
    EXPECT_NEAR(rig().x, startX, 0.01f);

    hq().clearActiveRoomMenu();
    seconds(1.0f);
    // Two taps 4 frames apart: the view goes to the room.
    click(at);
    click(at);
    settle();
    EXPECT_EQ(hq().activeRoom.get(), &stairs);
    EXPECT_NEAR(rig().x, stairs.transform().position().x, 0.01f);
    EXPECT_NEAR(rig().y, stairs.transform().position().y, 0.01f);
}

TEST_F(PanCameraTest, DragKeepsTheBackdropUnderThePointerAndNeverSelects) {
    const Vector2 from = screenOfRoom(room(0, 3).gameObject());
    const auto before = backdropAt(from);
    ASSERT_TRUE(before);
    const Vector2 to = from + Vector2{-120, -60};
    const Vector3 rigBefore = rig();
    mouseDrag(from, to, 8);
    EXPECT_EQ(hq().activeRoom.get(), nullptr);
    const auto after = backdropAt(to);
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->x, before->x, 0.05f);
    EXPECT_NEAR(after->y, before->y, 0.05f);
    EXPECT_GT(rig().x, rigBefore.x);  // the pointer went left: the view went right
    EXPECT_GT(rig().y, rigBefore.y);

    // A slow drag, each step under the tap slop, still is a drag (after a pause, so the
    // press is no second tap).
    seconds(0.5f);
    const Vector2 start = screenOfRoom(room(0, 3).gameObject());
    mouseDrag(start, start + Vector2{40, 0}, 40);
    EXPECT_EQ(hq().activeRoom.get(), nullptr);
}

TEST_F(PanCameraTest, WheelAndPinchZoom) {
    const float z0 = camZ();
    wheel(-4);
    EXPECT_NEAR(camZ(), z0 - 10.0f, 0.01f);

    // Spreading two fingers from 100 to 200 pixels apart halves the distance.
    wheel(-8);
    const float far = camZ();
    const Vector2 mid{640, 360};
    long long f = next();
    script_->touchBegin(f, 0, mid - Vector2{50, 0}).touchBegin(f, 1, mid + Vector2{50, 0});
    script_->touchMove(f + 1, 0, mid - Vector2{50, 0}).touchMove(f + 1, 1, mid + Vector2{50, 0});
    script_->touchMove(f + 2, 0, mid - Vector2{100, 0}).touchMove(f + 2, 1, mid + Vector2{100, 0});
    script_->touchEnd(f + 3, 0).touchEnd(f + 3, 1);
    frames(5);
    EXPECT_NEAR(camZ(), far / 2, 0.5f);
    EXPECT_FALSE(camera().has2Pressed);

    // Fingers that meet give no ratio: the view stays put and sound.
    const float before = camZ();
    f = next();
    script_->touchBegin(f, 0, mid).touchBegin(f, 1, mid + Vector2{40, 0});
    script_->touchMove(f + 1, 0, mid).touchMove(f + 1, 1, mid);
    script_->touchMove(f + 2, 0, mid).touchMove(f + 2, 1, mid);
    script_->touchMove(f + 3, 0, mid).touchMove(f + 3, 1, mid + Vector2{30, 0});
    script_->touchEnd(f + 4, 0).touchEnd(f + 4, 1);
    frames(6);
    EXPECT_TRUE(std::isfinite(camZ()));
    EXPECT_TRUE(std::isfinite(rig().x));
    EXPECT_GE(camZ(), camera().limits.minZ);
    EXPECT_LE(camZ(), before + 0.01f + 30.0f);
}

TEST_F(PanCameraTest, ViewStaysInsideTheBoundsOfEveryMode) {
    const Vector2 mid{640, 360};
    for (const char* mode : {"manage", "build", "garage", "interior"}) {
        if (std::string(mode) == "interior") {
            // A ground-floor room: its near bound lies beyond the garage level's nearest distance.
            hq().setHqActiveRoom(&room(0, 3).gameObject());
        }
        hq().setMenuType(mode);
        for (Vector2 by : {Vector2{600, 0}, Vector2{-900, 0}, Vector2{0, 500}, Vector2{0, -700}}) {
            mouseDrag(mid, mid + by, 6);
            wheel(by.x > 0 ? 30 : -30);
            seconds(0.5f);
            expectInsideLimits(mode);
        }
        hq().clearActiveRoomMenu();
        hq().setMenuType("manage");
    }
}

TEST_F(PanCameraTest, InteriorBoundsFollowTheSelectedRoom) {
    RoomHq& r = room(0, 3);
    hq().setHqActiveRoom(&r.gameObject());
    hq().setMenuType("interior");
    const MyConstraints& l = camera().limits;
    const Vector3 at = r.transform().position();
    EXPECT_FLOAT_EQ(l.minX, at.x - 2);
    EXPECT_FLOAT_EQ(l.maxX, at.x + 2);
    EXPECT_FLOAT_EQ(l.minY, at.y - 1);
    EXPECT_FLOAT_EQ(l.maxY, at.y + 1);
    EXPECT_FLOAT_EQ(l.minZ, -25);
    seconds(1.0f);
    EXPECT_GE(l.maxZ, l.minZ);
    EXPECT_LE(l.maxZ, -13.0f);
}

TEST_F(PanCameraTest, BelowGroundSelectsTheGarageAndBackUpClearsIt) {
    const Vector2 mid{640, 300};
    // The pointer goes up: the view goes down, below ground. The drags are slower than a
    // double tap, which would fly to the room pressed on.
    for (int i = 0; i < 3 && rig().y >= 0; ++i) {
        mouseDrag(mid, mid + Vector2{0, 260}, 6);
        seconds(0.4f);
    }
    ASSERT_LT(rig().y, 0.0f);
    frames(2);
    EXPECT_EQ(hq().activeRoom.get(), hq().garageRoom.get());
    EXPECT_TRUE(exists("Canvas/Screen/bottomPanelRoot/customizeBus"));

    for (int i = 0; i < 3 && rig().y < 0; ++i) {
        mouseDrag(mid, mid - Vector2{0, 260}, 6);
        seconds(0.4f);
    }
    frames(2);
    EXPECT_GE(rig().y, 0.0f);
    EXPECT_EQ(hq().activeRoom.get(), nullptr);
}

TEST_F(PanCameraTest, NearestDistanceDependsOnTheHeight) {
    struct Case {
        float y;
        float nearest;
    };
    // Wheeling all the way in stops at the nearest distance of the height; going down to
    // the garage level pushes the camera back to it.
    for (Case c : {Case{20, -15}, Case{10, -30}, Case{1, -50}}) {
        camera().transform().setPosition({0, c.y, 0});
        seconds(1.0f);
        wheel(30);
        seconds(1.0f);
        EXPECT_NEAR(camZ(), c.nearest, 0.2f) << c.y;
    }
}

}  // namespace
}  // namespace vorn::test
