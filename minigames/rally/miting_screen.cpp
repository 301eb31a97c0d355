/*
 * Builds the rally scene in code and registers it under its scene name. build() creates the
 * manager first, and the helpers then make the world, cameras, sounds and interface, storing what
 * the manager needs in its handles. The manager does the rest itself: it puts the crowd, buses and
 * leader under the roots made here, and the buttons into the empty answer row. Sizes shared
 * between the two, such as the row's width and the 30 m scale, have to be changed on both sides.
 */
#include "minigames/rally/miting_screen.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_factory.h"
#include "minigames/rally/miting_camera.h"
#include "minigames/rally/miting_manager.h"
#include "minigames/rally/promter_item.h"
#include "party/menu/settings_dialog.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"
#include "ui/top_bar.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector3;

// The rally's units: the square is laid out in 30 m steps, as the convoy is spaced.
constexpr float kRallyScale = 30;
constexpr Color kPaving = Color::fromBytes(176, 170, 158);
constexpr Color kLawn = Color::fromBytes(104, 150, 92);
// The panel, the success bar's right end and the gear's position are all worked out from this
// width.
constexpr float kPrompterWidth = 300;

// A shot gives two positions and one point to look at; cameras() works out the start and end
// rotations from them.
struct Shot {
    const char* name;
    Vector3 from;
    Vector3 to;
    Vector3 lookAt;
    float duration;
    float waitAfter;
};
// Shot 1 is the closing shot: from the crowd back to the leader.
constexpr Shot kShots[] = {
    {"ShotConvoy", {-14, 11, -20}, {-14, 10, -8}, {10, 2, 2}, 6, 2},
    {"ShotFinish", {36, 7, -16}, {30, 6, -4}, {0, 3.5f, 0}, 5, 2},
    {"ShotCrowd", {-6, 8, 14}, {-6, 8, -4}, {16, 1, 0}, 6, 2},
};

engine::Material flat(Color color) {
    engine::Material material;
    material.color = color;
    return material;
}

// Lets a transform do the maths: a temporary object is placed, turned to the target and read. It
// is destroyed at once so that no probe stays in the scene.
Vector3 lookAngles(Vector3 from, Vector3 to) {
    GameObject* probe = GameObject::create("probe");
    probe->transform().setPosition(from);
    probe->transform().lookAt(to);
    const Vector3 angles = probe->transform().eulerAngles();
    probe->destroyImmediate();
    return angles;
}

void ground() {
    GameObject* square = GameObject::create("Square");
    // Static, so the mesh is made on the first build and shared by later ones.
    static const auto paving = engine::Mesh::create(engine::Primitives::plane(90, 70));
    square->addComponent<engine::MeshRenderer>(paving, flat(kPaving));
    square->transform().setPosition({10, 0, 5});
    GameObject* lawn = GameObject::create("Lawn");
    static const auto grass = engine::Mesh::create(engine::Primitives::plane(400, 400));
    lawn->addComponent<engine::MeshRenderer>(grass, flat(kLawn));
    // Slightly below the paving; at the same height the two planes would flicker where they
    // overlap.
    lawn->transform().setPosition({0, -0.02f, 0});
}

void cameras(const ScreenParts& frame) {
    // The frame's own camera is switched off, since the shots bring their own.
    if (frame.camera) frame.camera->gameObject().setActive(false);
    GameObject* director = GameObject::create("MitingCameraSeletor");
    auto* selector = director->addComponent<MitingCameraSeletor>();
    // The order of kShots becomes the order of cams, so the closing shot must stay at index 1.
    for (const Shot& shot : kShots) {
        GameObject* object = GameObject::create(shot.name, director);
        auto* camera = object->addComponent<engine::Camera>();
        camera->fieldOfView = 50;
        camera->backgroundColor = Theme::Light::sky;
        auto* cam = object->addComponent<MitingCamera>();
        cam->duration = shot.duration;
        cam->waitAfter = shot.waitAfter;
        cam->tweenStartPosition = shot.from;
        cam->tweenEndPosition = shot.to;
        cam->tweenStartRotation = lookAngles(shot.from, shot.lookAt);
        cam->tweenEndRotation = lookAngles(shot.to, shot.lookAt);
        // Must follow the assignments above, as the start pose is read from them.
        cam->placeAtStart();
        selector->cams.push_back(cam);
    }
}

// Everything under MitingRoot is placed in rally units: the crowd's x of 0.55 is 16.5 m from the
// root and its z of 0.15 is 4.5 m.
void world(MitingManager& manager) {
    ground();
    GameObject* root = GameObject::create("MitingRoot");
    root->transform().setLocalScale({kRallyScale, kRallyScale, kRallyScale});
    manager.busRoot = root;
    // The crowd stands on the leader's side of the convoy, facing it.
    GameObject* crowd = GameObject::create("secmenRoot", root);
    crowd->transform().setLocalPosition({0.55f, 0, 0.15f});
    manager.secmenRoot = crowd;
    GameObject* flags = GameObject::create("secmenBayrakliRoot", root);
    flags->transform().setLocalPosition({0.5f, 0, 0.15f});
    manager.secmenBayrakliRoot = flags;
}

// The starting text has the form percentLabel() gives for zero, so the label does not change its
// look when setHealth(0) runs.
GameObject* successBar(GameObject& ui, MitingManager& manager) {
    TopBar top = makeTopBar(ui, Theme::ok, "%0.00");
    // Stretched between the budget counter (560 wide) and the gear left of the prompter: the
    // centred bar ran under the counter, which hid the low end of the fill.
    constexpr float margin = Theme::Spacing::screenMargin;
    constexpr float gap = 30;
    auto& rect = UiFactory::rect(*top.bar);
    // Anchored to both upper corners, so the bar's width follows the screen and the offsets are
    // distances from its two sides. Its height stays 72.
    rect.setAnchors({0, 1}, {1, 1});
    rect.setPivot({0.5f, 1});
    rect.setOffsetMin({margin + 560 + gap, -margin - 72});
    // From the right edge: the prompter with a margin on each side, 130 for the gear, then the
    // gap.
    rect.setOffsetMax({-(kPrompterWidth + 2 * margin + 130 + gap), -margin});
    manager.hudHealth = top.fill;
    manager.hudHealthText = top.text;
    return top.bar;
}

void teleprompter(GameObject& ui, MitingManager& manager) {
    GameObject* panel = UiFactory::image(ui, "Promter", Theme::infoPanel, Theme::roundedRect());
    panel->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*panel).place({1, 0}, {kPrompterWidth, 780}, {-Theme::Spacing::screenMargin, 220}, {1, 0});
    // Icons start below the panel and rise into it; the mask cuts off whatever lies outside.
    panel->addComponent<engine::RectMask>();
    GameObject* items = UiFactory::node(*panel, "promterItemRoot");
    UiFactory::rect(*items).place({0.5f, 0.5f}, {300, 800});
    // Keeps the icons inside the panel. An icon 150 wide, shifted by up to 100, reaches 175 from
    // the centre, which becomes 136.5 at this scale, within the panel's half width of 150.
    items->transform().setLocalScale({0.78f, 0.78f, 1});
    manager.promterTransfom = panel;
    manager.promterItemRoot = items;
}

// Only the empty row is made here. Its top edge starts 350 below the screen's lower edge, out of
// sight until showPromterButtons(true) slides it up.
void answerRow(GameObject& ui, MitingManager& manager) {
    GameObject* row = UiFactory::node(ui, "promterButtonRoot");
    UiFactory::rect(*row).place({0, 0}, {1548, 150}, {Theme::Spacing::screenMargin, MitingManager::kRowHidden}, {0, 0});
    manager.promterButtonRoot = row;
}

void hintButton(GameObject& ui, MitingManager& manager) {
    Theme::ButtonStyle style = Theme::panelButton(Theme::budget, {300, 150});
    GameObject* button = Theme::button(ui, "hintButton", "MEETING_HINT", style);
    UiFactory::rect(*button).place({1, 0}, {300, 150}, {-Theme::Spacing::screenMargin, 30}, {1, 0});
    // The label is found by its text key, so the key here must be the same as the one passed to
    // Theme::button().
    if (GameObject* label = button->findChild("MEETING_HINT")) UiFactory::rect(*label).place({0.5f, 1}, {280, 70}, {0, -8}, {0.5f, 1});
    // The "1" agrees with the initial hintCost; hintButtonRefresh() writes the current price each
    // time the row opens.
    GameObject* price = UiFactory::text(*button, "hintButtonText", "1", Theme::FontSize::large, Theme::lightText);
    UiFactory::rect(*price).place({0.5f, 0}, {200, 64}, {0, 10}, {0.5f, 0});
    price->getComponent<engine::Text>()->font = Theme::boldFont();
    price->getComponent<engine::Text>()->raycastTarget = false;
    button->getComponent<engine::Button>()->addListener(engine::bindMethod(manager, &MitingManager::onHintButtonClick));
    manager.hintButton = button;
    manager.hintButtonText = price->getComponent<engine::Text>();
}

void sounds(MitingManager& manager) {
    GameObject* root = GameObject::create("Sounds");
    auto source = [root](const char* name, const char* clipPath) {
        GameObject* object = GameObject::create(name, root);
        auto* sound = object->addComponent<VornAudioSource>();
        // If the clip cannot be loaded, the source is still created and returned, just without a
        // clip.
        if (auto clip = engine::AudioClip::fromResource(clipPath)) sound->setClip(clip);
        return sound;
    };
    manager.boohSound = source("boohSound", "sounds/booh");
    manager.supportSound = source("supportSound", "sounds/support");
    manager.trueAnswerSound = source("trueAnswerSound", "sounds/trueAnswer");
    manager.falseAnswerSound = source("falseAnswerSound", "sounds/falseAnswer");
}

}  // namespace

void MitingScreen::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kMeeting), build); }

// The roots, bars and buttons made here are read by MitingManager::setUp(), so the helpers have to
// run before it does. The frame comes first because the cameras and the interface are built on its
// parts.
void MitingScreen::build() {
    ScreenOptions options;
    options.budgetVisible = true;
    ScreenParts frame = ScreenFrame::build(options);
    GameObject* host = GameObject::create("MitingManager");
    auto* manager = host->addComponent<MitingManager>();
    world(*manager);
    cameras(frame);
    sounds(*manager);
    successBar(*frame.ui, *manager);
    teleprompter(*frame.ui, *manager);
    answerRow(*frame.ui, *manager);
    hintButton(*frame.ui, *manager);
    // Between the success bar and the prompter, which reaches up near the top.
    GameObject* gear = SettingsDialog::createButton(*frame.ui, engine::bindMethod(*manager, &MitingManager::onPauseClick));
    // Moves the gear left past the prompter and its two margins, into the space successBar() keeps
    // free.
    UiFactory::rect(*gear).setAnchoredPosition({-(kPrompterWidth + 2 * Theme::Spacing::screenMargin), -Theme::Spacing::screenMargin});
    // Comes last, when the texts made above, such as the hint label, are already under the canvas.
    Lang::executeHierarchy(frame.canvas, false);
}

}  // namespace vorn
