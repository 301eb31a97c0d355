/*
 * Runs the logo generator behind a waiting screen and then moves on to a chosen scene.
 * afterLoadScene() stores the target and loads this screen, whose registered builder lays out the
 * wait text, the spinner and the generator's rig. Once started, the component on the rig waits for
 * the generator, marks the pictures as generated and loads the target.
 */
#include "party/logo/prepare_custom_logo.h"

#include "core/scene_transition.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/custom_texture_generator.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {

std::string PrepareCustomLogo::gotoScene;

namespace {

using engine::GameObject;
using engine::UiFactory;

// Turns the waiting ring, on real time like the game's busy spinner.
class Spinner : public engine::Component {
protected:
    void update() override { transform().rotate({0, 0, -100.0f * engine::Time::unscaledDeltaTime()}); }
};

void build() {
    ScreenOptions options;
    options.camera = ScreenCamera{{0, 0, -10}, {0, 0, 0}, 50, Theme::primary};
    ScreenParts frame = ScreenFrame::build(options);
    // Every layer except the rig's stays visible, so the pieces the generator works with do not
    // appear on the waiting screen.
    frame.camera->cullingMask = ~(1u << CustomTextureGenerator::kRigLayer);
    GameObject* canvas = frame.ui;

    GameObject* rig = GameObject::create("CustomTextureGenerator");
    CustomTextureGenerator::buildRig(*rig);
    // run() looks for the generator on its own object, so this component has to sit on the rig
    // itself.
    rig->addComponent<PrepareCustomLogo>();

    GameObject* text = UiFactory::text(*canvas, "PREPARING_PARTY", "PREPARING_PARTY", 54, Theme::lightText);
    UiFactory::rect(*text).place({0.5f, 0.5f}, {1400, 120}, {0, -160});
    text->getComponent<engine::Text>()->font = Theme::boldFont();
    GameObject* spinner = UiFactory::image(*canvas, "spinner", Theme::highlight, Theme::spinnerRing());
    UiFactory::rect(*spinner).place({0.5f, 0.5f}, {180, 180}, {0, 40});
    spinner->addComponent<Spinner>();
    // Comes after the text has been added, so that the pass over the canvas finds it.
    Lang::executeHierarchy(canvas, false);
}

}  // namespace

void PrepareCustomLogo::afterLoadScene(std::string_view scene) {
    // Stored before the load because run() reads it in the new scene; a static string outlives the
    // scene change, and copying frees it from the caller's buffer.
    gotoScene = std::string(scene);
    SceneTransition::load(SceneNames::kPrepareCustomLogo);
}

void PrepareCustomLogo::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kPrepareCustomLogo), build); }

void PrepareCustomLogo::start() { startRoutine(run()); }

engine::Routine PrepareCustomLogo::run() {
    if (auto* generator = getComponent<CustomTextureGenerator>()) co_await generator->steps(true);
    CustomTextureGenerator::isGenerated = true;
    // With no target the routine ends here and the waiting screen stays up.
    if (gotoScene.empty()) {
        engine::Log::warning("PrepareCustomLogo: no scene to go to afterwards");
        co_return;
    }
    SceneTransition::load(gotoScene);
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("PrepareCustomLogo", [] { PrepareCustomLogo::gotoScene.clear(); });
}  // namespace

}  // namespace vorn
