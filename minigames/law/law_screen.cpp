/*
 * Builds the law scene in code: the chamber and its benches, the camera poses, the sounds and the
 * screen controls. build() creates the Council first and hands it to one helper after another;
 * each adds its nodes, then stores handles in the council's fields or binds the council's methods
 * as listeners. Order matters on the screen: panels() follows controls() so that its full-screen
 * covers lie on top, and the language pass runs last, over the finished canvas.
 */
#include "minigames/law/law_screen.h"

#include <cmath>
#include <numbers>

#include "campaign/text_fit.h"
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
#include "minigames/law/council.h"
#include "minigames/law/duck_button.h"
#include "models/chair.h"
#include "models/desk.h"
#include "models/flag.h"
#include "models/podium.h"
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

constexpr Color kCarpet = Color::fromBytes(128, 38, 42);
constexpr Color kFloor = Color::fromBytes(196, 178, 150);
constexpr Color kWall = Color::fromBytes(226, 214, 190);
// The podium stands at the chamber's back; the benches curve round it.
constexpr Vector3 kPodium{0, 0, -5};
constexpr float kPanelWidth = 900;
constexpr float kPanelHeight = 300;
// More rows than the eight LawRules counts to a page. At 50 units each the text is 700 high, while
// the masked page shows 210 of it.
constexpr float kLawLines = 14;

engine::Material flat(Color color) {
    engine::Material material;
    material.color = color;
    return material;
}

GameObject* cameraNode(const char* name, Vector3 at, Vector3 lookAt) {
    GameObject* node = GameObject::create(name);
    // The position has to be set first, as the direction to the target depends on it.
    node->transform().setPosition(at);
    node->transform().lookAt(lookAt);
    return node;
}

void block(GameObject* parent, const char* name, Vector3 size, Vector3 at, Color color) {
    GameObject* object = GameObject::create(name, parent);
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::box(size)), flat(color));
    // The box is centred on this point, so a block that stands on the floor is placed at half its
    // height, as the 9 m back wall is at 4.5.
    object->transform().setLocalPosition(at);
}

// Rows of desks with their chairs on an arc round the podium; the aisle in the middle stays free.
void benches(GameObject& chamber, Council& council) {
    GameObject* seats = GameObject::create("Benches", &chamber);
    int ours = 0;
    for (int row = 0; row < 3; ++row) {
        const float radius = 9.0f + 2.2f * static_cast<float>(row);
        const float lift = 0.45f * static_cast<float>(row);
        const int count = 10 + 2 * row;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            float degrees = -75.0f + 150.0f * t;
            // Each row has an even number of places, so none falls at 0 degrees and the two
            // nearest the middle are dropped. In the front row they stand at about 8.3 degrees
            // either side, which leaves eight seats of ten; the wider rows keep ten and twelve.
            if (std::abs(degrees) < 9.0f) continue;
            const float a = degrees * std::numbers::pi_v<float> / 180.0f;
            // Angle 0 points from the podium along +z, so the middle of the front row would be at
            // z 4.
            const Vector3 at{kPodium.x + radius * std::sin(a), lift, kPodium.z + radius * std::cos(a)};
            GameObject* place = GameObject::create("Seat", seats);
            place->transform().setLocalPosition(at);
            place->transform().setLocalEulerAngles({0, degrees + 180.0f, 0});
            // The step fills the height between the floor and the raised seat: in the last row it
            // is 0.9 high and its top is level with the seat's own origin. The front row has no
            // lift and would get a box of no height.
            if (row > 0) block(place, "Step", {1.9f, lift, 2.0f}, {0, -lift * 0.5f, 0.3f}, kFloor);
            models::buildDesk(place, models::DeskStyle::Walnut);
            GameObject* chair = models::buildChair(place, models::ChairStyle::Office);
            chair->transform().setLocalPosition({0, 0, 0.9f});
            chair->transform().setLocalEulerAngles({0, 180, 0});
            // The party's own deputies take the front seats on the left of the aisle.
            if (row == 0 && degrees > 20 && degrees < 70 && ours < 4) {
                // The node's name is itself a piece of JSON, and the two ids take turns. Of the
                // front row's places, those at 25, 41.7 and 58.3 degrees pass the test, so three
                // nodes are made.
                GameObject* node = GameObject::create(ours % 2 == 0 ? R"({"id":"deputy_1"})" : R"({"id":"deputy_2"})",
                                                      place);
                node->transform().setLocalPosition({0, 0, 1.1f});
                node->transform().setLocalEulerAngles({0, 180, 0});
                council.ourDeputieNodes.emplace_back(node);
                ++ours;
            }
        }
    }
}

void chamber(Council& council) {
    GameObject* root = GameObject::create("Chamber");
    GameObject* floor = GameObject::create("Floor", root);
    floor->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::plane(60, 60)), flat(kFloor));
    GameObject* carpet = GameObject::create("Carpet", root);
    carpet->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::plane(14, 22)), flat(kCarpet));
    // Raised a centimetre, since two planes at the same height would flicker through each other.
    carpet->transform().setLocalPosition({0, 0.01f, 2});
    block(root, "BackWall", {40, 9, 0.5f}, {0, 4.5f, -9}, kWall);
    block(root, "Dais", {8, 0.6f, 3}, {kPodium.x, 0.3f, kPodium.z - 1.5f}, Color::fromBytes(110, 72, 44));
    GameObject* podium = models::buildPodium(root);
    podium->transform().setLocalPosition(kPodium);
    models::FlagLook look;
    look.primary = Color::fromBytes(220, 30, 40);
    look.secondary = Color::white();
    for (float x : {-3.0f, 3.0f}) {
        GameObject* flag = models::buildFlag(root, look);
        // Height 0.6 is the top of the dais, whose centre is at 0.3, and z -7 lies within its
        // depth of -8 to -5.
        flag->transform().setLocalPosition({x, 0.6f, kPodium.z - 2});
    }
    benches(*root, council);

    GameObject* fighter = GameObject::create("ViceLeaderNode");
    council.ViceLeaderNode = fighter;
    // Deputies run at the fighter along their own z axis, from 5.2 m on either side.
    GameObject* left = GameObject::create("DeputySpawnLeft", fighter);
    // Left is +x in this scene. The turn of -90 degrees points local z back at the fighter, so a
    // deputy's z is the distance it has covered, and striking at 4.5 leaves 0.7 m between them.
    left->transform().setLocalPosition({5.2f, 0, 0});
    left->transform().setLocalEulerAngles({0, -90, 0});
    GameObject* right = GameObject::create("DeputySpawnRight", fighter);
    right->transform().setLocalPosition({-5.2f, 0, 0});
    right->transform().setLocalEulerAngles({0, 90, 0});
    council.deputySpawnTransfoms[0] = left;
    council.deputySpawnTransfoms[1] = right;
}

void cameras(const ScreenParts& frame, Council& council) {
    council.mainCamera = frame.camera;
    council.startCamNode = cameraNode("startCamNode", {0, 2.8f, 6.2f}, {0, 1.2f, 0});
    council.resultCamNode = cameraNode("resultCamNode", {0, 9, 15}, {0, 0.5f, -2});
    council.leaderCamNode = cameraNode("leaderCamNode", {-3.0f, 4.5f, 6.0f}, {5.5f, 0.8f, 0.0f});
}

GameObject* timeBar(GameObject& ui, Council& council) {
    // The starting text has the same shape as LawRules::clockLabel gives.
    TopBar top = makeTopBar(ui, Theme::budget, "00:00:00");
    council.hudHealth = top.fill;
    council.hudHealthText = top.text;
    return top.bar;
}

void lawPromter(GameObject& ui, Council& council) {
    // The holder keeps the margin from the screen's edge, so the panel inside rests at y 0 and can
    // be moved without knowing that margin.
    GameObject* holder = UiFactory::node(ui, "lawPromterHolder");
    UiFactory::rect(*holder).place({0.5f, 0}, {kPanelWidth, kPanelHeight}, {0, Theme::Spacing::screenMargin}, {0.5f, 0});
    GameObject* panel = UiFactory::image(*holder, "lawPromterContainer", Theme::panel, Theme::roundedRect());
    panel->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*panel).place({0.5f, 0}, {kPanelWidth, kPanelHeight}, {0, 0}, {0.5f, 0});
    // The whole panel is the button. The texts and the hand on it are therefore closed to
    // raycasts, or they would be hit in its place.
    panel->addComponent<engine::Button>()->addListener(engine::bindMethod(council, &Council::onLawPromterClick));
    GameObject* page = UiFactory::node(*panel, "lawPromter");
    UiFactory::rect(*page).place({0.5f, 0.5f}, {kPanelWidth - 40, kPanelHeight - 90}, {0, -30});
    page->addComponent<engine::RectMask>();
    GameObject* text = UiFactory::node(*page, "lawText");
    UiFactory::rect(*text).place({0.5f, 1}, {kPanelWidth - 60, LawRules::kLineHeight * kLawLines}, {0, 0}, {0.5f, 1});
    const std::string bill = Lang::text("LAW_TEXT");
    size_t from = 0;
    // The number of rows is fixed: a shorter bill leaves empty rows at the end, and lines beyond
    // the fourteenth are not shown.
    for (int line = 0; line < kLawLines; ++line) {
        const size_t to = bill.find('\n', from);
        const std::string words = bill.substr(from, to == std::string::npos ? std::string::npos : to - from);
        GameObject* row = UiFactory::text(*text, "line", "", Theme::FontSize::small, Theme::text);
        row->getComponent<engine::Text>()->raycastTarget = false;
        // Rows are placed by their centres, hence the half: the first is at -25, the second at
        // -75.
        UiFactory::rect(*row).place({0.5f, 1}, {kPanelWidth - 60, LawRules::kLineHeight},
                                    {0, -LawRules::kLineHeight * (static_cast<float>(line) + 0.5f)});
        // A line keeps to its 50 units: a long one is set smaller, never wrapped.
        setFittedText(*row->getComponent<engine::Text>(), words, Theme::FontSize::small);
        // After the last line this stays at the bill's size, where substr still returns an empty
        // string; one step further and it would throw.
        from = to == std::string::npos ? bill.size() : to + 1;
    }
    GameObject* title = UiFactory::text(*panel, "LAW_TEXT_TITLE", "", Theme::FontSize::body, Theme::primary);
    title->getComponent<engine::Text>()->font = Theme::boldFont();
    title->getComponent<engine::Text>()->raycastTarget = false;
    UiFactory::rect(*title).place({0, 1}, {560, 56}, {30, -12}, {0, 1});
    GameObject* percent = UiFactory::text(*panel, "lawPromterPercentageText", "%0.00", Theme::FontSize::large, Theme::ok);
    percent->getComponent<engine::Text>()->font = Theme::boldFont();
    percent->getComponent<engine::Text>()->raycastTarget = false;
    UiFactory::rect(*percent).place({1, 1}, {200, 56}, {-24, -12}, {1, 1});
    council.lawPromterContainer = panel;
    council.lawText = text;
    council.lawPromterPercentageText = percent->getComponent<engine::Text>();

    GameObject* hand = UiFactory::image(*panel, "handImage", Theme::highlight, Theme::circle());
    UiFactory::rect(*hand).place({0.5f, 0.5f}, {90, 90}, {0, -20});
    hand->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* finger = UiFactory::image(*hand, "finger", Theme::lightText, Theme::circle());
    UiFactory::rect(*finger).place({0.5f, 0.5f}, {36, 36});
    finger->getComponent<engine::Image>()->raycastTarget = false;
    hand->setActive(false);
    council.handImage = hand;
}

GameObject* fightButton(GameObject& ui, const char* name, const char* key, Color fill, engine::Vector2 anchor,
                        engine::Vector2 offset) {
    const engine::Vector2 size{240, 200};
    GameObject* button = Theme::button(ui, name, key, Theme::panelButton(fill, size));
    // The anchor serves as the pivot too, so the button's own corner is measured from the screen's
    // corner. That is why the right button's offset is negative across.
    UiFactory::rect(*button).place(anchor, size, offset, anchor);
    return button;
}

void controls(GameObject& ui, Council& council) {
    const float m = Theme::Spacing::screenMargin;
    GameObject* left = fightButton(ui, "leftButton", "LAW_LEFT", Theme::danger, {0, 0}, {m, m});
    left->getComponent<engine::Button>()->addListener(engine::bindMethod(council, &Council::onLeftClick));
    GameObject* right = fightButton(ui, "rightButton", "LAW_RIGHT", Theme::danger, {1, 0}, {-m, m});
    right->getComponent<engine::Button>()->addListener(engine::bindMethod(council, &Council::onRightClick));
    // The duck button answers presses and releases itself, not clicks through a Button.
    GameObject* duck = UiFactory::image(ui, "duckButton", Theme::primary, Theme::roundedRect());
    duck->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    // The left button's width of 240 and a gap of 20 make up the 260.
    UiFactory::rect(*duck).place({0, 0}, {220, 200}, {m + 260, m}, {0, 0});
    GameObject* label = UiFactory::text(*duck, "LAW_DUCK", "", Theme::FontSize::large, Theme::lightText);
    label->getComponent<engine::Text>()->raycastTarget = false;
    label->getComponent<engine::Text>()->font = Theme::boldFont();
    duck->addComponent<DuckButton>();
}

void panels(GameObject& ui, Council& council) {
    // Over the fight's controls while the fight is not running.
    GameObject* finish = UiFactory::image(ui, "finishPanel", Color{0, 0, 0, 0});
    UiFactory::rect(*finish).stretchToParent();
    council.finishPanel = finish;
    // Made between the two panels, so it lies above finishPanel but under waitPanel.
    SettingsDialog::createButton(ui, engine::bindMethod(council, &Council::onPauseClick));
    GameObject* wait = UiFactory::image(ui, "waitPanel", Theme::primary);
    UiFactory::rect(*wait).stretchToParent();
    council.waitPanel = wait;
}

void sounds(Council& council) {
    GameObject* root = GameObject::create("Sounds");
    for (const char* name : {"punchSound0", "punchSound1", "punchSound2"}) {
        GameObject* object = GameObject::create(name, root);
        // The sources go in by order of name, and no clip is assigned here.
        council.punchSound.emplace_back(object->addComponent<VornAudioSource>());
    }
}

}  // namespace

// Only the function is handed over here; the scene's nodes are made when build runs.
void LawScreen::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kLaw), build); }

void LawScreen::build() {
    ScreenOptions options;
    options.camera = ScreenCamera{{0, 16, 22}, {0, 0, -2}, 50, Theme::Light::sky};
    ScreenParts frame = ScreenFrame::build(options);
    GameObject* host = GameObject::create("Council");
    // The handles are filled by the calls that follow, so whatever runs inside addComponent still
    // finds them empty.
    auto* council = host->addComponent<Council>();
    chamber(*council);
    cameras(frame, *council);
    sounds(*council);
    timeBar(*frame.ui, *council);
    lawPromter(*frame.ui, *council);
    controls(*frame.ui, *council);
    panels(*frame.ui, *council);
    // A text node added to the canvas after this call would miss the pass.
    Lang::executeHierarchy(frame.canvas, false);
}

}  // namespace vorn
