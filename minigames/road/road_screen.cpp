/*
 * Builds a playable road scene in code: ground, road, traffic host, bus with its cameras and
 * sounds, the city sign, and the touch controls. registerScene stores one builder per road, and
 * build then runs the helpers above it in order. The helpers create objects and write pointers to
 * them into Vehicles, Bus, Tabela and TouchController, which do the work once the scene runs. The
 * order matters: the trip length is set before the sign is placed, and the controller exists
 * before the widgets that fill its fields.
 */
#include "minigames/road/road_screen.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/world_text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "minigames/road/bus.h"
#include "minigames/road/control_pad.h"
#include "minigames/road/road_stage.h"
#include "minigames/road/tabela.h"
#include "minigames/road/touch_controller.h"
#include "minigames/road/vehicles.h"
#include "services/road/road_mesh.h"
#include "sound/vorn_audio_source.h"
#include "party/menu/settings_dialog.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

// Traffic and the road's ground trigger sit on layers of their own, so build can switch off
// contact between these two and leave other pairs alone. The two numbers must stay different from
// each other.
constexpr int kTrafficLayer = 9;
constexpr int kGroundLayer = 10;
constexpr Color kGrass = Color::fromBytes(112, 156, 90);
constexpr Color kSignGreen = Color::fromBytes(30, 110, 70);
constexpr Color kPost = Color::fromBytes(150, 150, 155);
constexpr float kGaugeWidth = 380;
constexpr float kGaugeHeight = 58;

engine::Material flat(Color color) {
    engine::Material material;
    material.color = color;
    return material;
}

void ground() {
    GameObject* grass = GameObject::create("Grass");
    // The mesh is made on the first call and shared by later scene builds. It is static, so
    // changing its size affects each road.
    static const auto plane = engine::Mesh::create(engine::Primitives::plane(1400, 1400));
    grass->addComponent<engine::MeshRenderer>(plane, flat(kGrass));
    grass->transform().setPosition({0, -3.0f, 0});
}

engine::Text* label(GameObject& parent, const std::string& name, std::string_view content, float size, Color color) {
    GameObject* object = UiFactory::text(parent, name, content, size, color);
    auto* text = object->getComponent<engine::Text>();
    text->font = Theme::boldFont();
    // A label lies on top of the button or pad it describes. If it took raycasts, it could catch
    // the press meant for the control beneath.
    text->raycastTarget = false;
    return text;
}

// A bar gauge with its fill and a label on top; the caption key names what it measures.
engine::Image* gauge(GameObject& parent, const char* name, const char* captionKey, Color fillColor, Vector2 at,
                     engine::Text** value) {
    // Builds the bar, then the fill, then the two labels, so the texts are drawn over the fill.
    // The fill image is the return value, and the number label comes back through `value`, which
    // must not be null.
    GameObject* bar = UiFactory::image(parent, name, Theme::infoPanel, Theme::roundedRect());
    bar->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*bar).place({0.5f, 1}, {kGaugeWidth, kGaugeHeight}, at, {0.5f, 1});
    GameObject* fill = UiFactory::image(*bar, "fill", fillColor);
    auto* image = fill->getComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    image->raycastTarget = false;
    auto& rect = UiFactory::rect(*fill);
    // The fill is pulled in by 6 on each side, which leaves a rim of the panel showing even when
    // the gauge is full.
    rect.setOffsetMin({6, 6});
    rect.setOffsetMax({-6, -6});
    // The caption's object is named after its language key, while the number label is named after
    // the gauge, as in "votesBarText".
    engine::Text* caption = label(*bar, captionKey, Lang::text(captionKey), Theme::FontSize::caption, Theme::lightText);
    UiFactory::rect(caption->gameObject()).place({0, 0.5f}, {200, kGaugeHeight}, {16, 0}, {0, 0.5f});
    caption->alignment = engine::TextAnchor::MiddleLeft;
    *value = label(*bar, std::string(name) + "Text", "", Theme::FontSize::small, Theme::lightText);
    UiFactory::rect((*value)->gameObject()).place({1, 0.5f}, {170, kGaugeHeight}, {-16, 0}, {1, 0.5f});
    (*value)->alignment = engine::TextAnchor::MiddleRight;
    return image;
}

GameObject* roundButton(GameObject& parent, const char* name, Color color, float size, Vector2 anchor, Vector2 at) {
    GameObject* button = UiFactory::image(parent, name, color, Theme::circle());
    // The anchor doubles as the pivot, so a button anchored to a corner at {-40, 370} keeps its
    // own edge 40 from that side whatever its size.
    UiFactory::rect(*button).place(anchor, {size, size}, at, anchor);
    return button;
}

// Pedals need the press and the release as separate events, so they use a ControlPad and not a
// Button, which reports a click. The press position is dropped because a pedal acts the same
// wherever it is touched.
void holdButton(GameObject& button, std::function<void()> down, std::function<void()> up) {
    auto* pad = button.addComponent<ControlPad>();
    pad->onDown = [down](Vector2) { down(); };
    pad->onUp = std::move(up);
}

void hud(GameObject& ui, TouchController& controller) {
    GameObject* gauges = UiFactory::node(ui, "hud");
    // One variable receives the number label of each gauge in turn. It has to be copied into the
    // controller before the next gauge call overwrites it.
    engine::Text* value = nullptr;
    // Gauges are 380 wide and 400 apart, which leaves 20 between them. The second row starts at
    // -90, 12 below the first, which runs from -20 to -78.
    controller.votesBar = gauge(*gauges, "votesBar", "ROAD_VOTES", Theme::ok, {-400, -20}, &value);
    controller.votesText = value;
    controller.healthBar = gauge(*gauges, "healthBar", "ROAD_HEALTH", Theme::danger, {0, -20}, &value);
    controller.healthText = value;
    controller.roadTimeBar = gauge(*gauges, "roadTimeBar", "ROAD_TIME", Theme::highlight, {400, -20}, &value);
    controller.roadTimeText = value;
    controller.distanceHudImage = gauge(*gauges, "distanceBar", "ROAD_DISTANCE", Theme::tabUnselected, {-400, -90}, &value);
    // The distance gauge shows its fill alone: the controller is given the image, and the number
    // label is blank.
    value->setText("");
    GameObject* speed = UiFactory::image(*gauges, "speedPanel", Theme::infoPanel, Theme::roundedRect());
    speed->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*speed).place({0.5f, 1}, {kGaugeWidth, kGaugeHeight}, {0, -90}, {0.5f, 1});
    controller.speedText = label(*speed, "speedText", "0 km/h", Theme::FontSize::large, Theme::lightText);
}

void steering(GameObject& controls, TouchController& controller) {
    // The image has zero alpha, so it is not seen, yet it gives the pad a surface that receives
    // touches. The pictures placed on it are not raycast targets, so a touch on them lands here.
    GameObject* pad = UiFactory::image(controls, "steeringPad", Color{1, 1, 1, 0.0f});
    UiFactory::rect(*pad).place({0, 0}, {560, 420}, {40, 30}, {0, 0});
    auto* hooks = pad->addComponent<ControlPad>();
    engine::Handle<TouchController> c(&controller);
    // The scheme is asked for at the time of each touch, so a change of scheme works without
    // wiring the pad again. The handle lets the hooks do nothing once the controller is gone. A
    // scheme outside the three branches leaves the pad idle.
    auto scheme = [c] { return c ? c->type() : ControllerType::SLIDE; };
    hooks->onDown = [c, scheme](Vector2 at) {
        if (!c) return;
        if (scheme() == ControllerType::DIRECTION) c->onDirectionPointerDown(at);
        else if (scheme() == ControllerType::SLIDE) c->onSlidePointerDown(at);
        else if (scheme() == ControllerType::ARROW) c->onArrowPointerDown(at);
    };
    // Arrows have no branch here: a finger that moves after pressing an arrow reports nothing
    // until it is lifted.
    hooks->onMove = [c, scheme](Vector2 at) {
        if (!c) return;
        if (scheme() == ControllerType::DIRECTION) c->onDirectionDrag(at);
        else if (scheme() == ControllerType::SLIDE) c->onSlideDrag(at);
    };
    hooks->onUp = [c, scheme] {
        if (!c) return;
        if (scheme() == ControllerType::DIRECTION) c->onDirectionPointerUp();
        else if (scheme() == ControllerType::SLIDE) c->onSlidePointerUp();
        else if (scheme() == ControllerType::ARROW) c->onArrowPointerUp();
    };

    GameObject* wheel = UiFactory::image(*pad, "direction", Theme::primary, Theme::circle());
    UiFactory::rect(*wheel).place({0.5f, 0.5f}, {300, 300});
    wheel->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* hub = UiFactory::image(*wheel, "hub", Theme::glass, Theme::circle());
    UiFactory::rect(*hub).place({0.5f, 0.5f}, {110, 110});
    hub->getComponent<engine::Image>()->raycastTarget = false;
    for (float angle : {0.0f, 90.0f, 180.0f}) {
        GameObject* spoke = UiFactory::image(*wheel, "spoke", Theme::glass);
        // A spoke is hung by its left end at the wheel's centre, and its length of 150 is the
        // radius of the 300 wide wheel. Angles of 0, 90 and 180 leave the fourth quarter without a
        // spoke.
        UiFactory::rect(*spoke).place({0.5f, 0.5f}, {150, 22}, {0, 0}, {0, 0.5f});
        spoke->transform().setLocalEulerAngles({0, 0, angle});
        spoke->getComponent<engine::Image>()->raycastTarget = false;
    }
    // The mark sits at the rim as a child of the wheel, so it turns with it and shows how far the
    // wheel is turned.
    GameObject* mark = UiFactory::image(*wheel, "mark", Theme::highlight, Theme::circle());
    UiFactory::rect(*mark).place({0.5f, 1}, {44, 44}, {0, -6}, {0.5f, 1});
    mark->getComponent<engine::Image>()->raycastTarget = false;
    controller.direction = wheel;
    // The positioner shares the wheel's centre but is a sibling, not a child, so it stays still
    // while the wheel rotates.
    GameObject* positioner = UiFactory::node(*pad, "directionPositioner");
    UiFactory::rect(*positioner).place({0.5f, 0.5f}, {10, 10});
    controller.directionPositioner = positioner;

    // Bar and handle share one root, so the slider can be shown or hidden as a unit. The handle
    // comes second and is drawn over the bar.
    GameObject* slideRoot = UiFactory::node(*pad, "slideRoot");
    GameObject* bgr = UiFactory::image(*slideRoot, "slideHandleBgr", Theme::glass, Theme::roundedRect());
    bgr->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    bgr->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::rect(*bgr).place({0.5f, 0.5f}, {420, 60});
    GameObject* handle = UiFactory::image(*slideRoot, "slideHandle", Theme::highlight, Theme::circle());
    handle->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::rect(*handle).place({0.5f, 0.5f}, {96, 96});
    controller.slideRoot = slideRoot;
    controller.slideHandleBgr = bgr;
    controller.slideHandle = handle;

    GameObject* arrows = UiFactory::node(*pad, "arrow");
    // The sign of x decides which controller field gets the plate. Plates 220 wide at -140 and 140
    // cover -250 to -30 and 30 to 250, so they fit the 560 wide pad with a gap of 60. The plates
    // take no touches themselves; the controller is handed just the position of the press.
    for (auto [name, x, sign] : {std::tuple{"arrowLeft", -140.0f, "<"}, std::tuple{"arrowRight", 140.0f, ">"}}) {
        GameObject* plate = UiFactory::image(*arrows, name, Color{1, 1, 1, 0.5f}, Theme::circle());
        plate->getComponent<engine::Image>()->raycastTarget = false;
        UiFactory::rect(*plate).place({0.5f, 0.5f}, {220, 220}, {x, 0});
        label(*plate, "glyph", sign, Theme::FontSize::display, Theme::primary);
        if (x < 0) controller.arrowLeftImage = plate->getComponent<engine::Image>();
        else controller.arrowRightImage = plate->getComponent<engine::Image>();
    }
    GameObject* arrowPositioner = UiFactory::node(*pad, "arrowPositioner");
    UiFactory::rect(*arrowPositioner).place({0.5f, 0.5f}, {10, 10});
    controller.arrow = arrows;
    controller.arrowPositioner = arrowPositioner;

    GameObject* tilt = UiFactory::image(*pad, "gyroRect", Theme::glass, Theme::roundedRect());
    tilt->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    tilt->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::rect(*tilt).place({0.5f, 0.5f}, {360, 40});
    controller.gyroRect = tilt;
}

void pedals(GameObject& controls, TouchController& controller) {
    // The lambdas hold a handle and test it, so a pedal let go after the controller has been
    // destroyed calls nothing.
    engine::Handle<TouchController> c(&controller);
    GameObject* gas = UiFactory::image(controls, "throttleButton", Theme::ok, Theme::roundedRect());
    gas->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*gas).place({1, 0}, {220, 300}, {-40, 40}, {1, 0});
    label(*gas, "ROAD_THROTTLE", Lang::text("ROAD_THROTTLE"), Theme::FontSize::body, Theme::lightText);
    holdButton(*gas, [c] { if (c) c->onThrottleSpeedPointerDown(); }, [c] { if (c) c->onThrottlePointerUp(); });
    GameObject* brake = UiFactory::image(controls, "brakeButton", Theme::danger, Theme::roundedRect());
    brake->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    // The throttle covers -260 to -40 from the right edge and the brake -510 to -290, so 30 stays
    // free between them.
    UiFactory::rect(*brake).place({1, 0}, {220, 180}, {-290, 40}, {1, 0});
    label(*brake, "ROAD_BRAKE", Lang::text("ROAD_BRAKE"), Theme::FontSize::body, Theme::lightText);
    // Throttle and brake end in the same release call, so the controller is not told which pedal
    // was let go.
    holdButton(*brake, [c] { if (c) c->onThrottleSlowPointerDown(); }, [c] { if (c) c->onThrottlePointerUp(); });

    GameObject* scheme = Theme::button(controls, "schemeButton", "ROAD_CONTROL_SLIDE", Theme::smallButton);
    UiFactory::rect(*scheme).place({0.5f, 0}, {260, 64}, {0, 40}, {0.5f, 0});
    scheme->getComponent<engine::Button>()->addListener(engine::bindMethod(controller, &TouchController::onControllerChangeClick));
    // The button's text is found by its key and then renamed, so a later search under this button
    // has to use "schemeText".
    if (GameObject* text = scheme->findChild("ROAD_CONTROL_SLIDE")) {
        text->setName("schemeText");
        controller.schemeText = text->getComponent<engine::Text>();
    }

    // The throttle's top edge is at 340, so a bottom edge at 370 puts this button 30 above it.
    GameObject* police = roundButton(controls, "policeButton", Theme::primary, 150, {1, 0}, {-40, 370});
    label(*police, "ROAD_POLICE", Lang::text("ROAD_POLICE"), Theme::FontSize::caption, Theme::lightText);
    GameObject* badge = roundButton(*police, "policeBadge", Theme::danger, 56, {1, 1}, {6, 6});
    controller.policeBadgeText = label(*badge, "policeBadgeText", "0", Theme::FontSize::small, Theme::lightText);
    police->addComponent<engine::Button>()->addListener(engine::bindMethod(controller, &TouchController::onPoliceClick));
    controller.policeButton = police;
}

void tapPanel(GameObject& ui, TouchController& controller) {
    GameObject* panel = UiFactory::node(ui, "taptapPanel");
    // With its right edge 465 beyond the parent's, the 440 wide panel covers 25 to 465 past that
    // edge. It therefore starts out of view and has to be moved in for a race.
    UiFactory::rect(*panel).place({1, 0.5f}, {440, 640}, {465, 0}, {1, 0.5f});
    // RoadBot::race looks the button up by this name under the panel; with another name the bot
    // would never tap.
    GameObject* button = UiFactory::image(*panel, "taptapButton", Theme::highlight, Theme::circle());
    UiFactory::rect(*button).place({0.5f, 0}, {360, 360}, {0, 20}, {0.5f, 0});
    label(*button, "ROAD_TAP", Lang::text("ROAD_TAP"), Theme::FontSize::title, Theme::primary);
    button->addComponent<engine::Button>()->addListener(engine::bindMethod(controller, &TouchController::onTapTapClick));
    GameObject* hand = UiFactory::image(*button, "hand", Theme::lightText, Theme::circle());
    hand->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::rect(*hand).place({0.5f, 0}, {80, 80}, {0, 180});
    controller.handRect = hand;
    controller.taptapCounterText = label(*panel, "taptapCounterText", "10", Theme::FontSize::display, Theme::highlight);
    UiFactory::rect(controller.taptapCounterText->gameObject()).place({0.5f, 1}, {400, 140}, {0, -20}, {0.5f, 1});
    // The count starts hidden, but the controller already holds the text and can switch it on
    // without a search.
    controller.taptapCounterText->gameObject().setActive(false);
    controller.taptapPanel = panel;
}

// What to do, under the gauges, from the start until the bus is first sped up.
void hint(GameObject& ui, TouchController& controller) {
    GameObject* panel = UiFactory::image(ui, "roadHint", Theme::infoPanel, Theme::roundedRect());
    UiFactory::rect(*panel).place({0.5f, 1}, {1400, 150}, {0, -170}, {0.5f, 1});
    // The hint covers a wide strip of the screen, so it must let touches through to whatever lies
    // under it.
    panel->getComponent<engine::Image>()->raycastTarget = false;
    engine::Text* text = label(*panel, "ROAD_HINT", Lang::text("ROAD_HINT"), Theme::FontSize::body, Theme::lightText);
    text->wrap = true;
    UiFactory::rect(text->gameObject()).place({0.5f, 0.5f}, {1350, 140});
    controller.hint = panel;
}

GameObject* busBody(Vehicles& vehicles) {
    GameObject* root = GameObject::create("Bus", &vehicles.gameObject());
    auto* body = root->addComponent<engine::Rigidbody>(engine::BodyType::Dynamic, 10.0f);
    // With rotation frozen, contacts can push the bus but not tip or spin it, so its heading has
    // to be set by code.
    body->setFreezeRotation(true);
    // The middle box reaches 3.7 each way, and the end boxes run from 3.8 to 5.4. That makes the
    // half length 5.4, the same figure as kBusHalfLength in road_bot.cpp, so change the two
    // together. Centred at 1.4 and 2.4 high, the boxes start 0.2 above the root.
    for (auto [name, z, size] : {std::tuple{"FrontBody", 4.6f, Vector3{2.0f, 2.4f, 1.6f}},
                                 std::tuple{"SidesBody", 0.0f, Vector3{2.6f, 2.4f, 7.4f}},
                                 std::tuple{"BackBody", -4.6f, Vector3{2.0f, 2.4f, 1.6f}}}) {
        GameObject* part = GameObject::create(name, root);
        part->transform().setLocalPosition({0, 1.4f, z});
        part->addComponent<engine::BoxCollider>(size);
    }
    return root;
}

engine::Camera* sideCamera(GameObject& bus) {
    // Placed by the bus for each view it is used for.
    GameObject* object = GameObject::create("sideCam", &bus);
    auto* camera = object->addComponent<engine::Camera>();
    camera->fieldOfView = 62;
    camera->backgroundColor = Theme::Light::sky;
    // Starts inactive, so the main camera's view is the one shown until this camera is switched
    // on.
    object->setActive(false);
    return camera;
}

engine::WorldText* signText(GameObject& parent, const char* name, float size, Vector3 at) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(at);
    auto* text = object->addComponent<engine::WorldText>();
    text->setFont(Theme::boldFont());
    text->setFontSize(size);
    text->setColor(Theme::lightText);
    return text;
}

Tabela* sign(Vehicles& vehicles, services::RoadMesh& road) {
    GameObject* root = GameObject::create("Tabela", &vehicles.gameObject());
    // Reads the trip length from Vehicles, so it must run after build has taken that from the
    // layout. The sign stands 20 past the end of the trip and 11 to the right of the road's centre
    // line.
    const float d = vehicles.cityDistance + 20;
    const Vector3 forward = road.spline().directionAt(d);
    root->transform().setPosition(road.positionAt(d) + road.spline().rightAt(d) * 11.0f);
    // Yaw comes from the road's direction, and 57.29578 turns radians into degrees: a road along
    // +z gives 0, one along +x gives 90.
    root->transform().setEulerAngles({0, std::atan2(forward.x, forward.z) * 57.29578f, 0});
    static const auto post = engine::Mesh::create(engine::Primitives::box({0.25f, 4.2f, 0.25f}));
    static const auto plate = engine::Mesh::create(engine::Primitives::box({7.0f, 2.6f, 0.2f}));
    for (float x : {-2.8f, 2.8f}) {
        GameObject* p = GameObject::create("post", root);
        p->addComponent<engine::MeshRenderer>(post, flat(kPost));
        // A post is 4.2 high and placed by its centre, so 2.1 stands its foot at the root's
        // height. The board, centred at 4.2, covers 2.9 to 5.5.
        p->transform().setLocalPosition({x, 2.1f, 0});
    }
    GameObject* board = GameObject::create("board", root);
    board->addComponent<engine::MeshRenderer>(plate, flat(kSignGreen));
    board->transform().setLocalPosition({0, 4.2f, 0});
    auto* tabela = root->addComponent<Tabela>();
    // The sign faces the bus coming towards it: its text is read from behind the board's -z face.
    tabela->tabelaText = signText(*board, "tabelaText", 0.8f, {0, 0, -0.15f});
    GameObject* back = GameObject::create("backBoard", root);
    // The plate is 0.2 thick, so its faces are 0.1 from the centre; 0.15 keeps the text just clear
    // of the face. The half turn makes it readable from the far side.
    back->transform().setLocalPosition({0, 4.2f, 0.15f});
    back->transform().setLocalEulerAngles({0, 180, 0});
    tabela->otherTabelaTexts.push_back(signText(*back, "otherTabelaText", 0.9f, {0, 0, 0}));
    GameObject* node = GameObject::create("firstBusNode", root);
    // The sign is 11 right of the centre line, so -11 leads back onto it. On a straight stretch,
    // 30 before the sign is 10 short of the trip's end, as the sign is 20 past it.
    node->transform().setLocalPosition({-11, 0.5f, -30});
    tabela->firstBusNode = node;
    GameObject* camObject = GameObject::create("finishCam", root);
    // Stands 26 beyond the sign, and the yaw of 220 turns the view back towards the arriving bus.
    camObject->transform().setLocalPosition({-14, 3.5f, 26});
    camObject->transform().setLocalEulerAngles({6, 220, 0});
    auto* camera = camObject->addComponent<engine::Camera>();
    camera->fieldOfView = 55;
    camera->backgroundColor = Theme::Light::sky;
    camObject->setActive(false);
    tabela->cam = camera;
    return tabela;
}

void sounds(Bus& bus) {
    GameObject* root = GameObject::create("Sounds", &bus.gameObject());
    // Each sound gets an object and a source of its own, so one can play or stop without cutting
    // off another.
    auto source = [root](const char* name) { return GameObject::create(name, root)->addComponent<VornAudioSource>(); };
    bus.engineSound = source("engineSound");
    bus.crashSound = source("crashSound");
    bus.crashLiteSound = source("crashLiteSound");
    bus.breakSound = source("breakSound");
    bus.policeSound = source("policeSound");
}

}  // namespace

void RoadScreen::registerScene() {
    for (int n = 1; n <= SceneNames::kRoadCount; ++n) {
        // Nothing is built here: the lambda keeps its own copy of n and builds that road when the
        // registry calls it. Road numbers start at 1.
        engine::SceneRegistry::add(SceneNames::road(n), [n] { build(n); });
    }
}

void RoadScreen::build(int roadNumber) {
    ScreenOptions options;
    options.camera = ScreenCamera{{0, 12, -20}, {0, 0, 0}, 60};
    ScreenParts frame = ScreenFrame::build(options);
    if (frame.camera) frame.camera->farClip = 1500;
    ground();
    services::RoadNetwork* network = services::RoadNetwork::create(SceneNames::road(roadNumber));
    // Either the network or its first road may be null. The scene is still built then, but without
    // a sign and with the bus left where it was created.
    services::RoadMesh* road = network ? network->firstRoad() : nullptr;
    if (road) {
        if (GameObject* trigger = road->gameObject().findChild("RoadGround")) trigger->setLayer(kGroundLayer);
    }
    // The setting belongs to the physics as a whole, not to an object, and covers vehicles created
    // later on the traffic layer.
    engine::Physics::setLayersCollide(kTrafficLayer, kGroundLayer, false);

    GameObject* host = GameObject::create("Vehicles");
    auto* vehicles = host->addComponent<Vehicles>();
    vehicles->road = road;
    // The layout's length is optional. Without it the default in Vehicles stays in force, and the
    // log names the road and the length used, cut to whole units.
    if (road && road->layout().cityDistance) {
        vehicles->cityDistance = *road->layout().cityDistance;
    } else {
        engine::Log::warning("road layout " + SceneNames::road(roadNumber) + " gives no \"cityDistance\"; the trip is " +
                             std::to_string(static_cast<int>(vehicles->cityDistance)));
    }
    vehicles->trafficLayer = kTrafficLayer;

    GameObject* busRoot = busBody(*vehicles);
    auto* bus = busRoot->addComponent<Bus>();
    // Bus and Vehicles refer to each other: this is one direction, and `vehicles->bus` below is
    // the other, which RoadBot uses to find the bus.
    bus->owner = vehicles;
    bus->rBody = busRoot->getComponent<engine::Rigidbody>();
    bus->cam = frame.camera;
    bus->backDistance = 16;
    bus->sideCam = sideCamera(*busRoot);
    bus->target = GameObject::create("camTarget", host);
    // Mind the case: "FrontBody" is a collider made in busBody, while "frontBody" is the node that
    // carries the model, the rival bus and the police escort.
    GameObject* frontBody = GameObject::create("frontBody", busRoot);
    bus->frontBody = frontBody;
    GameObject* model = RoadStage::spawnBus(frontBody);
    bus->myBus = model;
    bus->wheels = RoadStage::wheelsOf(*model, "tire");
    bus->rivalBus = GameObject::create("rivalBus", frontBody);
    bus->policeEscort = GameObject::create("policeEscort", frontBody);
    sounds(*bus);
    vehicles->bus = bus;
    if (road) {
        Tabela* tabela = sign(*vehicles, *road);
        // Sign and bus are linked both ways, and this needs both to exist, so the sign is made
        // after the bus.
        tabela->owner = bus;
        bus->tabela = tabela;
        // The bus starts 30 along the road, raised by 0.5 so that its boxes begin above the
        // surface point.
        busRoot->transform().setPosition(road->positionAt(30) + Vector3{0, 0.5f, 0});
    }

    GameObject* controlsRoot = UiFactory::node(*frame.ui, "TouchController");
    auto* controller = controlsRoot->addComponent<TouchController>();
    controller->bus = bus;
    bus->controller = controller;
    // Gauges, tap panel and hint hang on the root, not on controllerPanel, so hiding that panel
    // removes the steering and pedals but leaves these visible.
    hud(*controlsRoot, *controller);
    GameObject* panel = UiFactory::node(*controlsRoot, "controllerPanel");
    controller->controllerPanel = panel;
    GameObject* controls = UiFactory::node(*panel, "controls");
    controller->controls = controls;
    steering(*controls, *controller);
    pedals(*controls, *controller);
    tapPanel(*controlsRoot, *controller);
    hint(*controlsRoot, *controller);
    SettingsDialog::createButton(*controlsRoot, engine::bindMethod(*vehicles, &Vehicles::onPauseClick));
    // Runs last because it walks the canvas as it stands; texts added after this call would not be
    // reached by it.
    Lang::executeHierarchy(frame.canvas, false);
}

}  // namespace vorn
