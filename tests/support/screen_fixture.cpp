/*
 * Drives the real screens inside the test process: SetUp installs the interface, dialogs and
 * scripted input, then a case loads a scene, lets frames pass and reads texts by object path.
 * Screens change only as frames run, so waiting is part of each check.
 */
#include "tests/support/screen_fixture.h"

#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/text_component.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "ui/dialog_templates.h"
#include "ui/game_messages_presenter.h"
#include "ui/wallet_dialogs.h"

namespace vorn::test {

// The base reset has to come before the installs, which it would otherwise undo.
void ScreenTest::SetUp() {
    GameTest::SetUp();
    // Resource folders are registrations, kept for the whole process like the app's.
    static const bool contentFolderAdded = [] {
        engine::Resources::addFolder(std::string(VORN_SOURCE_DIR) + "/content");
        return true;
    }();
    (void)contentFolderAdded;
    engine::Renderer::setScreenSize(kWidth, kHeight);
    engine::UiSystem::install();
    DialogTemplates::registerAll();
    GameMessagesPresenter::install();
    WalletDialogs::install();
    script_ = &engine::Input::useScript();
    input_ = std::make_unique<engine::PathInput>(*script_);
}

void ScreenTest::TearDown() {
    // The path input works on the script taken from Input, so it goes before the reset.
    input_.reset();
    GameTest::TearDown();
}

void ScreenTest::load(const std::string& scene) {
    ASSERT_TRUE(engine::SceneRegistry::has(scene)) << "no scene named " << scene;
    engine::SceneManager::load(scene);
    // The new scene gets two frames before its name is checked.
    frames(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), scene);
}

void ScreenTest::seconds(float s) {
    // Rounds to whole frames: at 60 frames per second, 0.25 s is 15.
    frames(static_cast<int>(std::lround(s * static_cast<float>(engine::FrameLoop::targetFrameRate()))));
}

// A missing object or text fails the test and gives an empty string, so the caller never handles a
// null pointer.
std::string ScreenTest::text(std::string_view path) {
    engine::GameObject* object = engine::GameObject::find(path, true);
    EXPECT_NE(object, nullptr) << "no object at " << path;
    if (!object) return {};
    auto* shown = object->getComponentInChildren<engine::TextComponent>(true);
    EXPECT_NE(shown, nullptr) << path << " shows no text";
    return shown ? shown->text() : std::string();
}

bool ScreenTest::exists(std::string_view path) { return engine::GameObject::find(path) != nullptr; }

}  // namespace vorn::test
