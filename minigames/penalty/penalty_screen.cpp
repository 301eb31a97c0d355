/*
 * Builds the penalty scene in code: the pitch, goal, keeper, ball, cameras, sounds and interface.
 * build() creates the Penalty component first, because the helper functions store handles to what
 * they make in its public fields, and that is how the controller reaches the scene. The world has
 * the ball's spot at the origin, the ground's surface at y 0 and the goal towards negative z. The
 * physical link back to the controller is the trigger box inside the goal, whose name PenaltyBall
 * checks.
 */
#include "minigames/penalty/penalty_screen.h"

#include "engine/animation/animator.h"
#include "engine/animation/pose_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "minigames/penalty/goal_area.h"
#include "minigames/penalty/penalty.h"
#include "minigames/penalty/penalty_ball.h"
#include "models/person.h"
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

constexpr Color kGrass = Color::fromBytes(72, 150, 70);
constexpr Color kGrassDark = Color::fromBytes(62, 134, 60);
constexpr Color kLine = Color::fromBytes(240, 240, 235);
constexpr Color kNet = Color::fromBytes(225, 228, 232, 140);
constexpr Color kStand = Color::fromBytes(70, 78, 96);
// The goal line lies 11 m from the spot, the ball flies towards −z.
constexpr float kGoalZ = -11;
// The half width and the height measure the opening, 7.32 m by 2.44 m; posts and crossbar stand
// outside it.
constexpr float kGoalHalfWidth = 3.66f;
constexpr float kGoalHeight = 2.44f;
// Half the thickness of the posts and crossbar, which are 0.12 m square.
constexpr float kPost = 0.06f;
constexpr float kBallRadius = 0.11f;

engine::Material flat(Color color) {
    engine::Material material;
    material.color = color;
    return material;
}

// Makes a coloured box centred on `at`, in the parent's local space. Only a solid box gets a
// collider, of the same size as the mesh; the others are scenery that the ball passes through.
GameObject* box(GameObject* parent, const char* name, Vector3 size, Vector3 at, Color color, bool solid) {
    GameObject* object = GameObject::create(name, parent);
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::box(size)), flat(color));
    object->transform().setLocalPosition(at);
    if (solid) object->addComponent<engine::BoxCollider>(size);
    return object;
}

void pitch() {
    GameObject* root = GameObject::create("Pitch");
    // The slab is 0.2 thick and centred at -0.1, so its top lies at y 0, the height that the rest
    // of the scene stands on.
    GameObject* ground = box(root, "Ground", {80, 0.2f, 80}, {0, -0.1f, -10}, kGrass, true);
    (void)ground;
    // Stepping by two gives stripes centred at z 10, 0, -10 and -20, each 5 deep with 5 of plain
    // grass between them.
    for (int stripe = 0; stripe < 8; stripe += 2) {
        box(root, "Stripe", {80, 0.01f, 5}, {0, 0.005f, 10.0f - 5.0f * static_cast<float>(stripe)}, kGrassDark, false);
    }
    // The markings reach up to y 0.016 while the stripes end at 0.01, so a line stays visible
    // where it crosses a stripe.
    box(root, "GoalLine", {40, 0.012f, 0.12f}, {0, 0.01f, kGoalZ}, kLine, false);
    box(root, "BoxLine", {16.5f, 0.012f, 0.12f}, {0, 0.01f, kGoalZ + 16.5f}, kLine, false);
    box(root, "Spot", {0.3f, 0.012f, 0.3f}, {0, 0.01f, 0}, kLine, false);
    box(root, "Stand", {60, 8, 4}, {0, 4, kGoalZ - 12}, kStand, false);
}

void goal() {
    GameObject* root = GameObject::create("Goal");
    // The centres sit at x -3.72 and 3.72, half a post outside the opening, so the inner faces are
    // at 3.66.
    for (float x : {-kGoalHalfWidth - kPost, kGoalHalfWidth + kPost}) {
        box(root, "Post", {2 * kPost, kGoalHeight, 2 * kPost}, {x, kGoalHeight / 2, kGoalZ}, Color::white(), true);
    }
    // The length of 7.56 reaches the outer faces of both posts, and the centre is raised by kPost
    // so that the underside rests on the post tops at 2.44.
    box(root, "Crossbar", {2 * (kGoalHalfWidth + 2 * kPost), 2 * kPost, 2 * kPost}, {0, kGoalHeight + kPost, kGoalZ},
        Color::white(), true);
    // The net catches the ball: back, roof and sides, all solid.
    box(root, "NetBack", {2 * kGoalHalfWidth, kGoalHeight, 0.05f}, {0, kGoalHeight / 2, kGoalZ - 2}, kNet, true);
    box(root, "NetRoof", {2 * kGoalHalfWidth, 0.05f, 2}, {0, kGoalHeight, kGoalZ - 1}, kNet, true);
    for (float x : {-kGoalHalfWidth, kGoalHalfWidth}) {
        box(root, "NetSide", {0.05f, kGoalHeight, 2}, {x, kGoalHeight / 2, kGoalZ - 1}, kNet, true);
    }
    // The object's name is what PenaltyBall::onTriggerEnter compares, so both use the one
    // constant.
    GameObject* trigger = GameObject::create(PenaltyBall::kGoalTrigger, root);
    trigger->transform().setLocalPosition({0, kGoalHeight / 2, kGoalZ - 1.0f});
    // Centred at z -12 and 1.8 deep, the box runs from -11.1 to -12.9: it starts just behind the
    // middle of the goal line and stops short of the back net. As a trigger it reports contact
    // without stopping the ball.
    trigger->addComponent<engine::BoxCollider>(Vector3{2 * kGoalHalfWidth, kGoalHeight, 1.8f})->setTrigger(true);
}

void keeper(Penalty& penalty) {
    GameObject* node = GameObject::create("keeperNode");
    // The keeper stands 0.3 m in front of the goal line.
    node->transform().setPosition({0, 0, kGoalZ + 0.3f});
    models::PersonLook look;
    look.shirt = Color::fromBytes(250, 200, 30);
    look.trousers = Color::fromBytes(30, 30, 34);
    GameObject* person = models::buildPerson(node, look);
    person->setName("Keeper");
    auto* animator = person->addComponent<engine::Animator>();
    animator->setController("Animators/Keeper");
    person->addComponent<engine::PoseRig>();
    // The keeper's body stops the ball wherever his dive takes him.
    person->addComponent<engine::Rigidbody>(engine::BodyType::Kinematic);
    // The person's origin is at the feet, so the 1.9 tall box is raised by half its height to
    // stand on the ground.
    person->addComponent<engine::BoxCollider>(Vector3{0.8f, 1.9f, 0.4f})->setCenter({0, 0.95f, 0});
    penalty.keeperNode = node;
    penalty.keeperAnim = animator;
}

// Places the ball, the aiming arrow and the leader's stand. The ball's origin is its lowest point,
// so a ball at y 0 rests on the ground.
void ballAndShooter(Penalty& penalty) {
    GameObject* ball = GameObject::create("Ball");
    // The mesh is made on the first build and shared by later ones.
    static const auto sphere = engine::Mesh::create(engine::Primitives::sphere(kBallRadius, 12, 8));
    GameObject* look = GameObject::create("BallMesh", ball);
    look->addComponent<engine::MeshRenderer>(sphere, flat(Color::white()));
    look->transform().setLocalPosition({0, kBallRadius, 0});
    auto* body = ball->addComponent<engine::Rigidbody>(engine::BodyType::Dynamic, 0.43f);
    body->setDamping(0.05f, 0.2f);
    // The collider is lifted by the same radius as the mesh; change one without the other and the
    // ball would seem to float or sink.
    ball->addComponent<engine::SphereCollider>(kBallRadius)->setCenter({0, kBallRadius, 0});
    ball->addComponent<PenaltyBall>();
    penalty.ballRigid = body;

    // The pivot sits over the spot and the arrow's parts hang off it towards the goal, so turning
    // the pivot about y swings the whole arrow round the ball.
    GameObject* arrow = GameObject::create("arrowPivot");
    arrow->transform().setPosition({0, 0.15f, 0});
    arrow->transform().setEulerAngles({0, 0, 0});
    GameObject* shaft = box(arrow, "Shaft", {0.12f, 0.03f, 1.6f}, {0, 0, -1.0f}, Theme::highlight, false);
    (void)shaft;
    GameObject* head = box(arrow, "Head", {0.32f, 0.03f, 0.3f}, {0, 0, -1.9f}, Theme::highlight, false);
    // A quarter of a right angle's double turn is not needed: 45 degrees alone puts a corner of
    // the flat box forward, which makes the arrow's tip.
    head->transform().setLocalEulerAngles({0, 45, 0});
    penalty.arrowPivot = arrow;

    // The stand is on the far side of the ball from the goal and off to one side. It is an empty
    // node here, and shooterNode and leaderRoot both refer to it.
    GameObject* shooter = GameObject::create("shooterNode");
    shooter->transform().setPosition({-1.1f, 0, 1.4f});
    shooter->transform().setEulerAngles({0, 145, 0});
    penalty.shooterNode = shooter;
    penalty.leaderRoot = shooter;
}

void cameras(const ScreenParts& frame, Penalty& penalty) {
    GameObject* intro = GameObject::create("startCamera");
    auto* camera = intro->addComponent<engine::Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = Theme::Light::sky;
    // This camera looks back at the pitch from beyond the goal line. The position has to be set
    // before lookAt, which works out the rotation from it.
    intro->transform().setPosition({7, 3.2f, -14});
    intro->transform().lookAt({0, 1, -4});
    penalty.startCamera = camera;
    (void)frame;
}

void scoreRow(GameObject& ui, Penalty& penalty) {
    const float m = Theme::Spacing::screenMargin;
    GameObject* row = UiFactory::image(ui, "scoreBalls", Theme::infoPanel, Theme::roundedRect());
    row->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    // Five slots give a width of 430. Their centres run from 55 to 375 in steps of 80, which
    // leaves 23 free at either end.
    UiFactory::rect(*row).place({0, 1}, {80.0f * PenaltyScreen::kKicks + 30, 100}, {m, -m}, {0, 1});
    for (int i = 0; i < PenaltyScreen::kKicks; ++i) {
        GameObject* slot = UiFactory::image(*row, "scoreBall" + std::to_string(i), Theme::track, Theme::circle());
        UiFactory::rect(*slot).place({0, 0.5f}, {64, 64}, {55.0f + 80.0f * static_cast<float>(i), 0});
        slot->getComponent<engine::Image>()->raycastTarget = false;
        // Penalty::kicks() returns the size of this list, so the number of slots made here is the
        // number it reports.
        penalty.scoreBalls.emplace_back(slot);
    }
    GameObject* city = UiFactory::text(ui, "cityText", "", Theme::FontSize::title, Theme::lightText);
    city->getComponent<engine::Text>()->font = Theme::boldFont();
    city->getComponent<engine::Text>()->raycastTarget = false;
    UiFactory::rect(*city).place({0.5f, 1}, {700, 90}, {0, -m}, {0.5f, 1});
    penalty.cityTexts.emplace_back(city->getComponent<engine::Text>());
}

void shooterPanel(GameObject& ui, Penalty& penalty) {
    // The goal on screen takes presses; the aim marker swings over it.
    GameObject* area = UiFactory::image(ui, "goalArea", Color{0, 0, 0, 0});
    // The image is fully transparent but keeps its raycastTarget, unlike the images and texts of
    // the panel drawn over it, which switch theirs off so that presses reach this area.
    UiFactory::rect(*area).place({0.5f, 0.5f}, {1500, 700}, {0, 80});
    area->addComponent<GoalArea>();

    GameObject* panel = UiFactory::node(ui, "shooterPanel");
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {700, 500}, {0, 90});
    GameObject* marker = UiFactory::image(*panel, "directionRect", Theme::highlight, Theme::circle());
    // The marker starts at x -300, the left end for Penalty's default directionMaxPosX of 300;
    // keep the two in step.
    UiFactory::rect(*marker).place({0.5f, 0.5f}, {70, 70}, {-300, -75});
    marker->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* dot = UiFactory::image(*marker, "dot", Theme::danger, Theme::circle());
    UiFactory::rect(*dot).place({0.5f, 0.5f}, {24, 24});
    dot->getComponent<engine::Image>()->raycastTarget = false;

    const float m = Theme::Spacing::screenMargin;
    GameObject* bar = UiFactory::image(*panel, "powerBar", Theme::infoPanel, Theme::roundedRect());
    bar->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    bar->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::rect(*bar).place({1, 0.5f}, {70, 330}, {550, -150});
    GameObject* fill = UiFactory::image(*bar, "speedRect", Theme::danger);
    // Anchored at its bottom edge with height 0, the fill grows upwards. At 300, the default
    // speedMaxPosY, it would end at 315 in the 330 high bar, leaving the same 15 above as below.
    UiFactory::rect(*fill).place({0.5f, 0}, {40, 0}, {0, 15}, {0.5f, 0});
    auto* image = fill->getComponent<engine::Image>();
    image->raycastTarget = false;
    GameObject* label = UiFactory::text(*bar, "PENALTY_POWER", "", Theme::FontSize::caption, Theme::lightText);
    label->getComponent<engine::Text>()->raycastTarget = false;
    UiFactory::rect(*label).place({0.5f, 0}, {160, 44}, {0, -50}, {0.5f, 0});
    (void)m;
    GameObject* hint = UiFactory::image(*panel, "shootHint", Theme::infoPanel, Theme::roundedRect());
    hint->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::rect(*hint).place({0.5f, 0}, {1200, 110}, {0, -240}, {0.5f, 1});
    GameObject* how = UiFactory::text(*hint, "PENALTY_HINT", Lang::text("PENALTY_HINT"), Theme::FontSize::body, Theme::lightText);
    how->getComponent<engine::Text>()->wrap = true;
    how->getComponent<engine::Text>()->raycastTarget = false;
    UiFactory::rect(*how).place({0.5f, 0.5f}, {1160, 104});
    // The hint and the power bar are children of the panel, so hiding the panel hides them too.
    penalty.shootHint = hint;
    penalty.shooterPanel = panel;
    penalty.directionRect = marker;
    penalty.speedRect = fill;
    penalty.powerImage = image;
}

void sounds(Penalty& penalty) {
    GameObject* root = GameObject::create("Sounds");
    // Each source gets its own child object, named after the Penalty field that holds it.
    auto source = [root](const char* name) { return GameObject::create(name, root)->addComponent<VornAudioSource>(); };
    penalty.kickSound = source("kickSound");
    penalty.missedSound = source("missedSound");
    penalty.winSound = source("winSound");
    penalty.wistleSound = source("wistleSound");
}

}  // namespace

// Registers build() under the scene's name; nothing is built until the registry calls it.
void PenaltyScreen::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kPenalty), build); }

void PenaltyScreen::build() {
    ScreenOptions options;
    // The play camera stands behind the spot, at z 6.5, and looks down the pitch at the middle of
    // the goal.
    options.camera = ScreenCamera{{0.6f, 2.2f, 6.5f}, {0, 1.0f, -11}, 45, Theme::Light::sky};
    ScreenParts frame = ScreenFrame::build(options);
    GameObject* host = GameObject::create("Penalty");
    auto* penalty = host->addComponent<Penalty>();
    pitch();
    goal();
    keeper(*penalty);
    ballAndShooter(*penalty);
    cameras(frame, *penalty);
    sounds(*penalty);
    shooterPanel(*frame.ui, *penalty);
    scoreRow(*frame.ui, *penalty);
    SettingsDialog::createButton(*frame.ui, engine::bindMethod(*penalty, &Penalty::onPauseClick));
    // This comes last so that the canvas already holds the texts created above.
    Lang::executeHierarchy(frame.canvas, false);
}

}  // namespace vorn
