/*
 * Builds the whole debate scene in code and hands its pieces to the TV controller. The build makes
 * the controller first, then the studio, the cameras and the interface, each helper storing
 * handles in the controller's public fields. Those fields are the only link between scene and game
 * logic, so a piece that isn't stored there can't be driven by the controller. Interface nodes are
 * made from back to front, and the language pass comes last.
 */
#include "minigames/tv/tv_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "minigames/rally/miting_stage.h"
#include "minigames/tv/tv.h"
#include "models/desk.h"
#include "models/podium.h"
#include "party/menu/settings_dialog.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector3;

constexpr Color kFloor = Color::fromBytes(52, 58, 78);
constexpr Color kWall = Color::fromBytes(30, 36, 58);
// One x position per journalist, mirrored about the leader at x = 0.
constexpr float kDeskX[TV::kJournalists] = {-3.3f, -1.1f, 1.1f, 3.3f};
constexpr Vector3 kMainCamera{0, 4.6f, -10.5f};
constexpr Vector3 kMainLookAt{0, 1.7f, 0};

engine::Material flat(Color color) {
    engine::Material material;
    material.color = color;
    return material;
}

// The box is centred on its position, so a floor 0.1 thick at y = -0.05 has its top at exactly 0,
// where the other pieces stand.
GameObject* slab(const char* name, GameObject* parent, Vector3 size, Vector3 at, Color color) {
    GameObject* object = GameObject::create(name, parent);
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::box(size)), flat(color));
    object->transform().setLocalPosition(at);
    return object;
}

// Everything hangs under one root. The leader's node stays at the origin, which the main and the
// result camera both look towards, with the lectern 0.6 nearer the main camera and turned half
// round.
void studio(TV& tv) {
    GameObject* root = GameObject::create("Studio");
    slab("Floor", root, {18, 0.1f, 16}, {0, -0.05f, -2}, kFloor);
    slab("BackWall", root, {18, 7, 0.2f}, {0, 3.5f, 2.6f}, kWall);
    slab("PartyBand", root, {18, 0.5f, 0.05f}, {0, 3.2f, 2.45f}, CurrentGame::partyColor());

    GameObject* leaderNode = GameObject::create("leaderTransform", root);
    tv.leaderTransform = leaderNode;
    models::PodiumLook look;
    look.front = CurrentGame::partyColor();
    look.frontTexture = nullptr;
    GameObject* podium = models::buildPodium(root, look);
    podium->transform().setLocalPosition({0, 0, -0.6f});
    podium->transform().setLocalEulerAngles({0, 180, 0});

    // One pass fills the node, recipe and animation lists, so index j means the same journalist in
    // all three; the recipe names count from 1.
    for (int j = 0; j < TV::kJournalists; ++j) {
        GameObject* desk = models::buildDesk(root, models::DeskStyle::Modern);
        desk->setName("JournalistDesk" + std::to_string(j));
        desk->transform().setLocalPosition({kDeskX[j], 0, -3.6f});
        // The turn grows with the distance from the middle: 19.8 degrees at x = -3.3, 6.6 at -1.1,
        // and the opposite sign on the other side, so the row forms a symmetric arc.
        desk->transform().setLocalEulerAngles({0, -kDeskX[j] * 6, 0});
        GameObject* place = GameObject::create("jurnalNode", desk);
        // The journalist's place is a child of the desk, so it turns with it and stays 0.7 behind
        // it.
        place->transform().setLocalPosition({0, 0, -0.7f});
        tv.jurnalNodes.push_back(place);
        tv.jurnalRecipies.push_back("journalist_" + std::to_string(j + 1));
        tv.jurnalAnimNames.push_back("Journalist");
    }
    GameObject* anchorDesk = models::buildDesk(root, models::DeskStyle::Walnut);
    anchorDesk->setName("AnchorDesk");
    anchorDesk->transform().setLocalPosition({-5.4f, 0, -1.2f});
    anchorDesk->transform().setLocalEulerAngles({0, 70, 0});
    GameObject* anchor = GameObject::create("anchormanNode", anchorDesk);
    anchor->transform().setLocalPosition({0, 0, -0.7f});
    tv.anchormanNode = anchor;

    // The audience at the sides, in the party's and the rivals' colours.
    GameObject* audience = GameObject::create("Audience", root);
    // Two sides, three rows and four seats give 24 different places. Person 15 is on the right
    // (odd), in row 7 % 3 = 1 and seat 15 / 6 = 2, so stands at x 7.5, y 0.35, z -3.7. Every third
    // person gets 1 as the last spawn argument, the others 0.
    for (int i = 0; i < 24; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const int row = (i / 2) % 3;
        const int seat = i / 6;
        GameObject* person = MitingStage::spawnVoter(audience, i, i % 3 == 0 ? 1 : 0);
        person->transform().setLocalPosition({side * (6.6f + row * 0.9f), row * 0.35f, -1.5f - seat * 1.1f});
        person->transform().setLocalEulerAngles({0, side > 0 ? -100.0f : 100.0f, 0});
    }
    tv.audience = audience;

    GameObject* result = GameObject::create("resultCameraTransform", root);
    result->transform().setLocalPosition({4.2f, 2.6f, -5.8f});
    // The look direction depends on where the node stands, so the position has to be set first.
    result->transform().lookAt({0, 1.6f, 0});
    tv.resultCameraTransform = result;
}

// Without a frame camera mainCamera stays empty, and the bubbles then skip placing their pictures.
void cameras(TV& tv, const ScreenParts& frame) {
    if (frame.camera) {
        frame.camera->gameObject().transform().setPosition(kMainCamera);
        frame.camera->gameObject().transform().lookAt(kMainLookAt);
        frame.camera->fieldOfView = 48;
        frame.camera->backgroundColor = kWall;
        tv.mainCamera = frame.camera;
    }
    GameObject* start = GameObject::create("startCamera");
    auto* camera = start->addComponent<engine::Camera>();
    // Wider than the show's, so the flight takes in the whole panel from the back wall.
    camera->fieldOfView = 62;
    camera->backgroundColor = kWall;
    // Switched off here, so the scene begins with one active camera from this function.
    start->setActive(false);
    tv.startCamera = camera;
}

// Builds a bar hung from the top centre, so y is negative to go down. The fill and the label come
// back through the two reference parameters, which lets the controller change them without
// searching the tree.
GameObject* gauge(GameObject& ui, const char* name, const char* textName, float width, float y, Color fill,
                  engine::Handle<engine::Image>& bar, engine::Handle<engine::Text>& label, const char* initial) {
    GameObject* groove = UiFactory::image(ui, name, Theme::track, Theme::roundedRect());
    groove->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*groove).place({0.5f, 1}, {width, 64}, {0, y}, {0.5f, 1});
    GameObject* filled = UiFactory::image(*groove, "fill", fill);
    auto* image = filled->getComponent<engine::Image>();
    // A filled image shows a part of itself, so its rectangle can keep a fixed 8 unit margin
    // inside the groove while the value changes.
    image->type = engine::ImageType::Filled;
    image->raycastTarget = false;
    auto& fillRect = UiFactory::rect(*filled);
    fillRect.setOffsetMin({8, 8});
    fillRect.setOffsetMax({-8, -8});
    GameObject* text = UiFactory::text(*groove, textName, initial, Theme::FontSize::large, Theme::lightText);
    text->getComponent<engine::Text>()->font = Theme::boldFont();
    text->getComponent<engine::Text>()->raycastTarget = false;
    bar = image;
    label = text->getComponent<engine::Text>();
    return groove;
}

// Index k ties together the button's name, its place in answerImages and the number passed to
// onAnswerClick, so the order must stay the same in all of them. The bot also finds the buttons by
// the name built here, directly under answersRoot.
void answers(GameObject& ui, TV& tv) {
    GameObject* row = UiFactory::node(ui, "answersRoot");
    constexpr float kSize = 170;
    constexpr float kGap = 24;
    // 6 * 170 + 5 * 24 = 1140. Button centres start at 85 and step by 194, so the last is at 1055
    // and ends exactly at the row's edge.
    const float width = TV::kAnswers * kSize + (TV::kAnswers - 1) * kGap;
    UiFactory::rect(*row).place({0.5f, 0}, {width, kSize}, {0, 30}, {0.5f, 0});
    for (int k = 0; k < TV::kAnswers; ++k) {
        GameObject* button = UiFactory::image(*row, "answerButton" + std::to_string(k), Theme::panel, Theme::roundedRect());
        button->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
        UiFactory::rect(*button).place({0, 0.5f}, {kSize, kSize}, {kSize * 0.5f + k * (kSize + kGap), 0});
        GameObject* icon = UiFactory::image(*button, "icon", Color::white());
        // The icon lies over the button and would otherwise take the press meant for it.
        icon->getComponent<engine::Image>()->raycastTarget = false;
        auto& iconRect = UiFactory::rect(*icon);
        iconRect.setOffsetMin({18, 18});
        iconRect.setOffsetMax({-18, -18});
        tv.answerImages.push_back(icon->getComponent<engine::Image>());
        // The listener holds a handle instead of the reference, so a press after the controller is
        // gone does nothing.
        engine::Handle<TV> target(&tv);
        button->addComponent<engine::Button>()->addListener([target, k] {
            if (target) target->onAnswerClick(k);
        });
    }
    tv.answersRoot = row;
}

// The key serves both as the node's name and as its first text. The height y counts from the
// screen's centre: 120 is above it, -360 below.
GameObject* banner(GameObject& ui, const char* name, const char* key, Color fill, float height, float fontSize,
                   float y = 120) {
    GameObject* panel = UiFactory::image(ui, name, fill, Theme::roundedRect());
    panel->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {1100, height}, {0, y});
    GameObject* text = UiFactory::text(*panel, key, key, fontSize, Theme::lightText);
    text->getComponent<engine::Text>()->font = Theme::boldFont();
    text->getComponent<engine::Text>()->raycastTarget = false;
    auto& textRect = UiFactory::rect(*text);
    textRect.setOffsetMin({Theme::Spacing::panelPadding, 10});
    textRect.setOffsetMax({-Theme::Spacing::panelPadding, -10});
    return panel;
}

}  // namespace

// Only hands over the build function under the scene's name; nothing is created here.
void TvScreen::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kTV), build); }

void TvScreen::build() {
    ScreenOptions options;
    options.camera = ScreenCamera{kMainCamera, kMainLookAt, 48, kWall};
    ScreenParts frame = ScreenFrame::build(options);
    GameObject* host = GameObject::create("TV");
    auto* tv = host->addComponent<TV>();
    studio(*tv);
    cameras(*tv, frame);

    // Made before the gauges and buttons, so bubbles are drawn behind them.
    GameObject* bubbles = UiFactory::node(*frame.ui, "bubbleLayer");
    tv->bubbleLayer = bubbles;
    gauge(*frame.ui, "hudHealth", "hudHealthText", 900, -Theme::Spacing::screenMargin, Theme::ok, tv->hudHealth,
          tv->hudHealthText, "%0.00");
    gauge(*frame.ui, "hudShowTime", "showTimeText", 560, -100, Theme::highlight, tv->hudShowTime, tv->showTimeText,
          "00:00:00");
    answers(*frame.ui, *tv);
    SettingsDialog::createButton(*frame.ui, engine::bindMethod(*tv, &TV::onPauseClick));
    GameObject* finish = banner(*frame.ui, "finishPanel", "TV_SHOW_OVER", Theme::infoPanel, 150, Theme::FontSize::title);
    // Hidden until the show is over, but built now so that the language pass below can reach its
    // text.
    finish->setActive(false);
    tv->finishPanel = finish;
    // Comes after the gauges, answers and settings button, so it covers them while it is shown.
    GameObject* splash = UiFactory::image(*frame.ui, "vornTvSplash", Theme::primary);
    GameObject* channel = UiFactory::text(*splash, "TV_SPLASH", "TV_SPLASH", Theme::FontSize::display, Theme::lightText);
    channel->getComponent<engine::Text>()->font = Theme::boldFont();
    tv->vornTvSplash = splash;
    // Over the splash from the first frame, low where the answers will come, so the studio
    // stays in view above it through the flight.
    tv->introHint = banner(*frame.ui, "introHint", "TV_INTRO_HINT", Theme::infoPanel, 250, Theme::FontSize::body, -360);
    // Has to follow the last text node, because it works on the hierarchy as it stands at the
    // call.
    Lang::executeHierarchy(frame.canvas, false);
}

}  // namespace vorn
