/*
 * Photographs seven small 3D sets into textures and hands them out as the tutorial's page
 * pictures. `pages` creates the textures and sprites once, then `photograph` builds a temporary
 * rig with a set and a camera for each page. The sprites are returned at once and their pictures
 * appear when the cameras have drawn; `taken` tells when that has happened. `TutorialPhotographer`
 * removes the rig at the end of the frame, and the textures live on in the shared `Shots`.
 */
#include "party/menu/tutorial_pictures.h"

#include <array>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "models/bus.h"
#include "models/chair.h"
#include "models/desk.h"
#include "models/flag.h"
#include "models/person.h"
#include "models/podium.h"

namespace vorn {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr int kWidth = 828;
constexpr int kHeight = 588;
// Far below every screen, so no screen's own camera sees the sets.
constexpr float kDepth = -800.0f;
// Distance between neighbouring sets. Each ground is 30 wide, so 30 units stay empty between two
// of them and no camera catches the next set.
constexpr float kSpacing = 60.0f;

const std::array<Color, 5> kParties = {Color::fromBytes(242, 140, 40), Color::fromBytes(30, 111, 217),
                                       Color::fromBytes(179, 32, 42), Color::fromBytes(106, 63, 160),
                                       Color::fromBytes(46, 139, 87)};

// Targets, sprites and sets share one index per page. `pending` means a rig exists and `taken`
// means the pictures are finished; together they keep a second rig from being built.
struct Shots {
    std::array<std::shared_ptr<engine::RenderTexture>, TutorialPictures::kPages> targets;
    std::array<std::shared_ptr<engine::Sprite>, TutorialPictures::kPages> sprites;
    bool taken = false;
    bool pending = false;
};

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
Shots& shots() {
    static Shots s;
    return s;
}

// `at` is the centre of the box, relative to the parent. The size goes into the mesh and not into
// the transform's scale, so blocks hung under another one keep their own measures.
GameObject* block(GameObject& parent, const char* name, Vector3 size, Vector3 at, Color color) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(at);
    engine::Material material;
    material.color = color;
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::box(size)), material);
    return object;
}

GameObject* cylinder(GameObject& parent, float radius, float height, Vector3 at, Color color) {
    GameObject* object = GameObject::create("cylinder", &parent);
    object->transform().setLocalPosition(at);
    engine::Material material;
    material.color = color;
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::cylinder(radius, height)), material);
    return object;
}

models::PersonLook dressed(Color shirt, models::ArmPose arms = models::ArmPose::Down) {
    models::PersonLook look;
    look.shirt = shirt;
    look.arms = arms;
    return look;
}

models::FlagLook flagOf(Color colour) {
    models::FlagLook look;
    look.primary = colour;
    return look;
}

// Replaces the model's whole local rotation, so any tilt it had is lost.
void place(GameObject* model, Vector3 at, float yaw = 0.0f) {
    model->transform().setLocalPosition(at);
    model->transform().setLocalEulerAngles({0, yaw, 0});
}

// Centred half its thickness below zero, so the top lies at height 0, where the models stand.
void ground(GameObject& set, Color color) { block(set, "ground", {30, 0.1f, 30}, {0, -0.05f, 0}, color); }

// Days and actions: the bus on its way, beside the calendar's page.
void travel(GameObject& set) {
    ground(set, Color::fromBytes(120, 160, 90));
    // Its top is 0.02 above the ground; at the same height the two surfaces would flicker through
    // each other.
    block(set, "road", {30, 0.02f, 3.4f}, {0, 0.01f, 0}, Color::fromBytes(70, 72, 78));
    place(models::buildBus(&set, [] {
              models::BusLook look;
              look.accent = kParties[0];
              look.signText = "ANKARA";
              return look;
          }()), {-1, 0, 0}, 90);
    GameObject* page = block(set, "calendar", {2.2f, 2.6f, 0.15f}, {4.2f, 1.6f, 2.5f}, Color::white());
    // A child of the page, placed from the page's centre: it covers heights 0.7 to 1.3, up to the
    // top edge, and is slightly thicker than the page so that it shows in front.
    block(*page, "band", {2.2f, 0.6f, 0.2f}, {0, 1.0f, 0}, Color::fromBytes(215, 38, 61));
}

// The map and surveys: provinces in the colour of their leading party, taller where it leads more.
void map(GameObject& set) {
    ground(set, Color::fromBytes(40, 90, 150));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            // The multipliers scatter the parties without random numbers, so the map looks the
            // same each time. Row 1, column 2 gives (7 + 6) % 5 = 3.
            const int party = (row * 7 + column * 3) % static_cast<int>(kParties.size());
            // Four heights from 0.3 to 1.35; row 1, column 2 gives 9 % 4 = 1 and so 0.65.
            const float height = 0.3f + static_cast<float>((row * 5 + column * 2) % 4) * 0.35f;
            // Raised by half its height, so tall and low blocks stand on the same ground. A pitch
            // of 1.6 for blocks 1.5 wide leaves a gap of 0.1 as the border.
            block(set, "province", {1.5f, height, 1.5f}, {-4.0f + column * 1.6f, height / 2, -1.2f + row * 1.6f},
                  kParties[party]);
        }
    }
}

// Rallies: the leader at the podium, the crowd before it.
void rally(GameObject& set) {
    ground(set, Color::fromBytes(150, 140, 120));
    place(models::buildPodium(&set, [] {
              models::PodiumLook look;
              look.front = kParties[1];
              return look;
          }()), {0, 0, 2.5f}, 180);
    place(models::buildPerson(&set, dressed(Color::fromBytes(40, 40, 50), models::ArmPose::RightUp)), {0, 0, 3.1f}, 180);
    for (int i = 0; i < 9; ++i) {
        models::PersonLook look = models::crowdLook(i, kParties[1]);
        if (i % 3 == 0) look.arms = models::ArmPose::BothUp;
        // Five people to a row, 1.5 apart from x = -3: numbers 0 to 4 stand at z = -0.5 and
        // numbers 5 to 8 at z = -1.9.
        place(models::buildPerson(&set, look), {-3.0f + (i % 5) * 1.5f, 0, -0.5f - (i / 5) * 1.4f}, 0);
    }
}

// Mini-games: the shoot-out's goal, its keeper and the ball.
void penalty(GameObject& set) {
    ground(set, Color::fromBytes(70, 150, 70));
    const Color white = Color::white();
    // A post 2.4 high is centred at 1.2 to stand on the ground, and the crossbar lies at its upper
    // end.
    cylinder(set, 0.08f, 2.4f, {-3.0f, 1.2f, 3}, white);
    cylinder(set, 0.08f, 2.4f, {3.0f, 1.2f, 3}, white);
    block(set, "crossbar", {6.2f, 0.16f, 0.16f}, {0, 2.4f, 3}, white);
    place(models::buildPerson(&set, dressed(Color::fromBytes(242, 193, 78), models::ArmPose::BothUp)), {0.8f, 0, 2.6f}, 180);
    GameObject* ball = GameObject::create("ball", &set);
    // The height equals the radius, so the ball rests on the ground.
    ball->transform().setLocalPosition({-0.6f, 0.22f, -0.5f});
    engine::Material leather;
    leather.color = white;
    ball->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::sphere(0.22f)), leather);
}

// The headquarters: the building's floors with the party's flag, the president's desk before it.
void headquarters(GameObject& set) {
    ground(set, Color::fromBytes(120, 160, 90));
    const std::array<Color, 3> floors = {Color::fromBytes(230, 225, 215), Color::fromBytes(210, 205, 195),
                                         Color::fromBytes(230, 225, 215)};
    for (int i = 0; i < 3; ++i) {
        // Centres at 0.7, 2.1 and 3.5 stack the 1.4 high floors without a gap.
        GameObject* floor = block(set, "floor", {6, 1.4f, 3}, {0, 0.7f + i * 1.4f, 3}, floors[i]);
        // The floor's front is at z = -1.5 from its centre; the panes reach to -1.545 and so stand
        // just proud of the wall.
        for (int w = 0; w < 4; ++w) block(*floor, "window", {0.8f, 0.6f, 0.05f}, {-2.1f + w * 1.4f, 0.1f, -1.52f}, Color::fromBytes(40, 56, 76));
    }
    place(models::buildFlag(&set, flagOf(kParties[2])), {3.6f, 0, 1.2f}, 0);
    place(models::buildDesk(&set), {-0.8f, 0, -0.6f}, 0);
    place(models::buildChair(&set), {-0.8f, 0, 0.2f}, 180);
    place(models::buildPerson(&set, dressed(kParties[2])), {1.3f, 0, -0.4f}, -20);
}

// Money: gold kept across games, budget for this game.
void money(GameObject& set) {
    ground(set, Color::fromBytes(60, 70, 90));
    for (int stack = 0; stack < 4; ++stack) {
        // Stacks of 3, 5, 7 and 9 coins. Coins 0.14 thick are set 0.15 apart, which leaves a thin
        // line between them, and every second stack is moved back by 0.3.
        const int coins = 3 + stack * 2;
        for (int c = 0; c < coins; ++c)
            cylinder(set, 0.45f, 0.14f, {-3.2f + stack * 1.05f, 0.07f + c * 0.15f, 0.3f * (stack % 2)}, Color::fromBytes(242, 193, 60));
    }
    for (int stack = 0; stack < 3; ++stack) {
        for (int n = 0; n < 3 + stack; ++n)
            block(set, "notes", {1.3f, 0.12f, 0.7f}, {1.2f + stack * 1.45f, 0.06f + n * 0.13f, 0.2f}, Color::fromBytes(46, 139, 87));
    }
}

// Election night: the ballot box among the parties' flags, the winner waving.
void election(GameObject& set) {
    ground(set, Color::fromBytes(35, 40, 70));
    GameObject* box = block(set, "ballotBox", {1.6f, 1.3f, 1.2f}, {0, 0.65f, 0}, Color::fromBytes(220, 230, 240));
    // Sunk partly into the lid: it reaches 0.035 above the top of the box, enough to be seen.
    block(*box, "slot", {0.8f, 0.05f, 0.12f}, {0, 0.66f, 0}, Color::fromBytes(30, 30, 40));
    for (int i = 0; i < static_cast<int>(kParties.size()); ++i)
        place(models::buildFlag(&set, flagOf(kParties[i])), {-4.0f + i * 2.0f, 0, 2.5f}, 0);
    place(models::buildPerson(&set, dressed(kParties[0], models::ArmPose::BothUp)), {2.0f, 0, -0.6f}, 200);
}

using SetBuilder = void (*)(GameObject&);
// Must follow the same page order as `kSkies`. With fewer entries than `kPages` it would still
// compile, and `photograph` would call a null builder.
constexpr std::array<SetBuilder, TutorialPictures::kPages> kSets = {travel, map, rally, penalty, headquarters, money, election};
const std::array<Color, TutorialPictures::kPages> kSkies = {
    Color::fromBytes(150, 190, 230), Color::fromBytes(20, 40, 70),   Color::fromBytes(235, 180, 120),
    Color::fromBytes(130, 180, 230), Color::fromBytes(160, 200, 235), Color::fromBytes(30, 34, 48),
    Color::fromBytes(14, 18, 40)};

// Takes the rig down once the frame in which its cameras drew is over.
class TutorialPhotographer : public engine::Component {
protected:
    void start() override { startRoutine(finish()); }
    // Also covers a rig destroyed before its frame ended: `taken` is then still false, so the next
    // call of `pages` builds a new rig.
    void onDestroy() override { shots().pending = false; }

private:
    engine::Routine finish() {
        co_await engine::WaitForEndOfFrame{};
        // Set before the rig is destroyed, so `pages` does not find both flags false and
        // photograph again.
        shots().taken = true;
        gameObject().destroy();
    }
};

void photograph() {
    Shots& s = shots();
    // Set before the rig is built; a further call of `pages` in the same frame then leaves it
    // alone.
    s.pending = true;
    GameObject* rig = GameObject::create("TutorialPictures");
    for (int i = 0; i < TutorialPictures::kPages; ++i) {
        const Vector3 origin{static_cast<float>(i) * kSpacing, kDepth, 0};
        GameObject* set = GameObject::create("set" + std::to_string(i + 1), rig);
        set->transform().setLocalPosition(origin);
        kSets[i](*set);
        GameObject* eye = GameObject::create("camera", set);
        // The eye and its target are given in world coordinates. For the third page the set is at
        // (120, -800, 0), the eye at (120.5, -795, -9), and it looks at (120, -799, 0.8).
        eye->transform().setPosition({origin.x + 0.5f, origin.y + 5.0f, origin.z - 9.0f});
        eye->transform().lookAt({origin.x, origin.y + 1.0f, origin.z + 0.8f});
        auto* camera = eye->addComponent<engine::Camera>();
        camera->fieldOfView = 45;
        camera->backgroundColor = kSkies[i];
        camera->targetTexture = s.targets[i];
        camera->farClip = 40;
    }
    // Added last, when the sets and cameras it will remove are in place.
    rig->addComponent<TutorialPhotographer>();
}

}  // namespace

std::vector<TutorialPictures::Page> TutorialPictures::pages() {
    Shots& s = shots();
    // The first sprite stands for the whole group, since the loop fills all of them together.
    // Later calls reuse the same textures, so sprites already handed out stay valid.
    if (!s.sprites[0]) {
        for (int i = 0; i < kPages; ++i) {
            s.targets[i] = engine::RenderTexture::create(kWidth, kHeight);
            s.sprites[i] = engine::Sprite::fromTexture(s.targets[i]);
            // The camera's picture has to be turned over vertically to appear upright in a sprite.
            s.sprites[i]->flipV = true;
        }
    }
    if (!s.taken && !s.pending) photograph();
    std::vector<Page> result;
    for (const auto& sprite : s.sprites) result.push_back({sprite});
    return result;
}

bool TutorialPictures::taken() { return shots().taken; }

namespace {
// The constant exists for its initialiser, which registers the reset. Resetting drops the
// textures, the sprites and both flags, so the next call of `pages` starts afresh.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("TutorialPictures", [] { shots() = Shots{}; });
}  // namespace

}  // namespace vorn
