// The smaller parts of the headquarters: the street front, the second camera, the wait for
// the avatars and the main menu's model.
#include <gtest/gtest.h>

#include <memory>

#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "hq/building/main_menu_hq.h"
#include "hq/building/room_hq.h"
#include "hq/camera/camera_handler.h"
#include "party/avatar/leader.h"
#include "party/menu/main_menu.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/turkish_case.h"
#include "tests/hq/hq_fixture.h"
#include "ui/building_front.h"

namespace vorn::test {
namespace {

class HqPartsTest : public HqTest {};

TEST_F(HqPartsTest, TheStreetFrontClosesFromAfarAndOpensToBuild) {
    newGame();
    loadHq();
    BuildingFront& front = *BuildingFront::instance;
    EXPECT_FLOAT_EQ(front.alpha(), 0.0f);  // near the president's room: open
    camera().cam->transform().setLocalPosition({0, 0, -90});
    camera().transform().setPosition({0, 20, 0});
    seconds(1.0f);
    EXPECT_TRUE(front.state);
    EXPECT_FLOAT_EQ(front.alpha(), 1.0f);
    // Building needs the rooms in sight, however far the view.
    hq().setMenuType("build");
    seconds(1.0f);
    EXPECT_FALSE(front.state);
    EXPECT_FLOAT_EQ(front.alpha(), 0.0f);
    // A tap from behind the closed front selects nothing.
    hq().setMenuType("manage");
    seconds(1.0f);
    click(screenOfRoom(hq().presidentRoom->gameObject()));
    EXPECT_EQ(hq().activeRoom.get(), nullptr);
}

// Runs a routine to its end and notes when it ended.
class RoutineProbe : public engine::Component {
public:
    bool done = false;
    void run(engine::Routine routine) { startRoutine(wrap(std::move(routine))); }

private:
    engine::Routine wrap(engine::Routine routine) {
        co_await std::move(routine);
        done = true;
    }
};

TEST_F(HqPartsTest, AnAvatarThatNeverComesHoldsTheScreenOnlySoLong) {
    newGame();
    loadHq();
    // A person whose avatar never reports ready.
    engine::GameObject* stuck = engine::GameObject::create("stuck", &hq().presidentRoom->gameObject());
    stuck->addComponent<Leader>();
    hq().presidentRoom->keepPerson(*stuck);
    auto* probe = engine::GameObject::create("probe")->addComponent<RoutineProbe>();
    probe->run(hq().waitForAvatars());
    seconds(HQ::kAvatarWaitSeconds - 1.0f);
    EXPECT_FALSE(probe->done);
    seconds(2.0f);
    EXPECT_TRUE(probe->done);
}

TEST_F(HqPartsTest, CameraHandlerZoomsByTheFieldOfViewWithinItsBounds) {
    engine::GameObject* object = engine::GameObject::create("cam");
    auto* camera = object->addComponent<engine::Camera>();
    camera->fieldOfView = 60;
    auto* handler = object->addComponent<CameraHandler>();
    frames(1);
    script_->scroll(next(), {0, 1});
    frames(2);
    EXPECT_NEAR(camera->fieldOfView, 59.5f, 1e-4f);
    for (int i = 0; i < 200; ++i) handler->zoomCamera(1, CameraHandler::ZoomSpeedMouse);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 10.0f);
    for (int i = 0; i < 400; ++i) handler->zoomCamera(-1, CameraHandler::ZoomSpeedMouse);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 85.0f);
    // A pan never leaves its bounds.
    handler->lastPanPosition = {0, 0, 0};
    handler->panCamera({-100000, -100000, 0});
    EXPECT_FLOAT_EQ(object->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(object->transform().position().y, 10.0f);
}

TEST_F(HqPartsTest, MainMenuModelShowsTheGameOrABareBuilding) {
    VornRules::isInitialized = true;
    newGame();
    engine::SceneRegistry::add("MenuProbe", [] { MainMenuHQ::create(nullptr); });
    load("MenuProbe");
    seconds(1.0f);
    auto* model = engine::GameObject::find("MainMenuHQ")->getComponent<MainMenuHQ>();
    EXPECT_EQ(model->partyNameText->text(), Lang::text("SIGNBOARD_HEADQUARTERS", {toUpperTR(CurrentGame::partyName())}));
    EXPECT_FLOAT_EQ(model->frontTransfom->transform().localPosition().y, 4.0f * 2 + 1.75f);
    seconds(10.0f);
    const float turned = model->transform().localEulerAngles().y;
    EXPECT_GT(turned, 5.0f);
    EXPECT_LT(turned, 30.0f);

    CurrentGame::setGameIdDB(-1);
    load("MenuProbe");
    seconds(1.0f);
    model = engine::GameObject::find("MainMenuHQ")->getComponent<MainMenuHQ>();
    EXPECT_FLOAT_EQ(model->frontTransfom->transform().localPosition().y, 17.75f);
    for (const auto& object : model->partyObjects) EXPECT_FALSE(object->activeSelf());
}

TEST_F(HqPartsTest, TheMainMenuShowsTheModelAtTheBackOfItsSquareWithoutItsSign) {
    VornRules::isInitialized = true;
    newGame();
    MainMenu::registerScene();
    load("MainMenu");
    seconds(1.0f);
    engine::GameObject* model = engine::GameObject::find("Backdrop/MainMenuHQ");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(engine::GameObject::find("Backdrop/building"), nullptr);
    // No signboard among the menu's texts; the party's flag flies on the roof.
    EXPECT_EQ(model->findChild("front")->findChild("tabela"), nullptr);
    EXPECT_EQ(model->getComponentsInChildren<engine::WorldText>(true).size(), 0u);
    // Behind the flags of the square, which stand at 4.2.
    EXPECT_GT(model->transform().position().z, 10.0f);
    EXPECT_EQ(model->getComponent<MainMenuHQ>()->partyObjects.size(), 1u);
}

}  // namespace
}  // namespace vorn::test
