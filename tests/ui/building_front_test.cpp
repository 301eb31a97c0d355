/*
 * Drives a BuildingFront with a camera moved along z and a fake host, and checks when the front
 * closes, fades open or stays put, and how the added-floor scene runs. The host callbacks read the
 * fixture's two flags at the moment of the call, so a test changes the conditions by plain
 * assignment. The cut-scene callbacks append to one list, which shows both that they ran and in
 * which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "state/current_game.h"
#include "tests/support/screen_fixture.h"
#include "ui/building_front.h"

namespace vorn::test {
namespace {

class BuildingFrontTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        newGame();
        root = engine::GameObject::create("BuildingFront");
        front = root->addComponent<BuildingFront>();
        camera = engine::GameObject::create("camera");
        front->camTransfom = engine::Handle<engine::GameObject>(camera);
        front->host.following = [this] { return following; };
        front->host.building = [this] { return building; };
        front->host.beginFloorCutScene = [this] {
            // While following is off, the camera's distance no longer moves the front, so a near
            // camera can't reopen what the scene has closed.
            following = false;
            steps.push_back("begin");
        };
        front->host.raiseRoof = [this](int floors) { steps.push_back("raise " + std::to_string(floors)); };
        front->host.endFloorCutScene = [this] {
            following = true;
            steps.push_back("end");
        };
        front->rebuild(3);
    }
    void cameraAt(float z) { camera->transform().setPosition({0, 0, z}); }

    engine::GameObject* root = nullptr;
    engine::GameObject* camera = nullptr;
    BuildingFront* front = nullptr;
    bool following = true;
    bool building = false;
    std::vector<std::string> steps;
};

TEST_F(BuildingFrontTest, ItClosesFromAfarOpensNearOrWhileBuildingAndStandsStillWhenNotFollowing) {
    // -90 counts as far and closes the front; -40, used below, counts as near and opens it.
    cameraAt(-90);
    seconds(1.0f);
    EXPECT_TRUE(front->state);
    EXPECT_FLOAT_EQ(front->alpha(), 1.0f);
    ASSERT_FALSE(front->fadeRenderers.empty());
    EXPECT_TRUE(front->fadeRenderers.front()->gameObject().activeSelf());

    building = true;
    // A tenth of a second lands in mid-fade: state has already flipped while alpha is still on its
    // way to 0.
    seconds(0.1f);
    EXPECT_FALSE(front->state);
    EXPECT_GT(front->alpha(), 0.0f) << "fades, not at once";
    seconds(1.0f);
    EXPECT_FLOAT_EQ(front->alpha(), 0.0f);

    building = false;
    cameraAt(-40);
    seconds(1.0f);
    EXPECT_FALSE(front->state);

    following = false;  // election night holds it where it puts it
    // The second argument skips the fade: alpha is 1 before any frame runs. The camera is still
    // near, so only the cleared flag keeps the front closed afterwards.
    front->setState(true, true);
    EXPECT_FLOAT_EQ(front->alpha(), 1.0f);
    seconds(1.0f);
    EXPECT_TRUE(front->state);
}

TEST_F(BuildingFrontTest, TheAddedFloorCutSceneClosesRaisesTheRoofAndHandsBack) {
    cameraAt(-40);
    seconds(0.5f);
    ASSERT_FALSE(front->state);
    // The expected count comes from the game's HQ, not from the 3 that SetUp passed to rebuild.
    const int floors = CurrentGame::HQ()["floors"].count();
    front->addFloorCutScene();
    frames(1);
    EXPECT_EQ(steps, std::vector<std::string>{"begin"});
    EXPECT_TRUE(front->state);
    EXPECT_FLOAT_EQ(front->alpha(), 1.0f);
    // Long enough for the roof to rise, too short for the end step, which needs the further wait
    // below.
    seconds(2.2f);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "raise " + std::to_string(floors)}));
    EXPECT_EQ(static_cast<int>(root->children().size()), floors);
    seconds(3.2f);
    EXPECT_EQ(steps.back(), "end");
}

}  // namespace
}  // namespace vorn::test
