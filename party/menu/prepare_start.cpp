/*
 * Builds and runs the screen between the customisation and the first board. registerScene() hands
 * build() to the scene registry; build() creates the camera, stage, rays, flag, leader root and
 * buttons and stores handles to them in the PrepareStart component. start() fills these in, partly
 * through callbacks that arrive when the flag's textures and the leader's avatar are ready, so
 * those callbacks check their handles first. Start leads through the choice of a slot to dbSave(),
 * which saves the game, sets `leaving_` so that both buttons go dead, and loads the board.
 */
#include "party/menu/prepare_start.h"

#include <cmath>
#include <numbers>

#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/tween/tweens.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "party/avatar/leader.h"
#include "party/logo/custom_texture_generator.h"
#include "party/menu/load_game_dialog.h"
#include "party/menu/settings_dialog.h"
#include "state/board_request.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/scene_names.h"
#include "state/score_utils.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

engine::Handle<PrepareStart> PrepareStart::instance;

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector3;

// The camera's height on arrival, and its target when the leader's head gives no usable height.
constexpr float kCameraHeight = 3.0f;
constexpr float kCameraRise = 3.0f;

// Soft wedges of light from the centre, fading outward.
std::shared_ptr<engine::Texture> rayTexture() {
    // Drawn on the first call and then shared by both rays.
    static std::shared_ptr<engine::Texture> texture;
    if (texture) return texture;
    constexpr int kSize = 256;
    constexpr int kWedges = 14;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize - 0.5f, dy = (y + 0.5f) / kSize - 0.5f;
            // 0 at the centre and 1 at the middle of each side. The corners lie beyond 1, where
            // the fade is held at 0, so the square's outline does not show.
            const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
            // A full turn is scaled to 14 units, one for each wedge and the gap beside it.
            const float angle = std::atan2(dy, dx) / (2.0f * std::numbers::pi_v<float>) * kWedges;
            // Lit within 0.22 of a unit's middle: 2.6 is 0.1 away and lit, 2.9 is 0.4 away and
            // dark.
            const float wedge = std::fabs(angle - std::floor(angle) - 0.5f) < 0.22f ? 1.0f : 0.0f;
            const float fade = std::max(0.0f, 1.0f - r);
            // The alpha peaks at 95 of 255, so the light stays faint; halfway out, a wedge has 48.
            rgba[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(wedge * fade * 95.0f));
        }
    }
    texture = engine::Texture::fromPixels(kSize, kSize, std::move(rgba));
    return texture;
}

// A square centred on its origin. Its normals point to -z, the side on which the camera stands.
std::shared_ptr<engine::Mesh> quad(float size) {
    engine::MeshData data;
    const float h = size / 2;
    data.addVertex({-h, h, 0}, {0, 0, -1}, {0, 0});
    data.addVertex({-h, -h, 0}, {0, 0, -1}, {0, 1});
    data.addVertex({h, h, 0}, {0, 0, -1}, {1, 0});
    data.addVertex({h, -h, 0}, {0, 0, -1}, {1, 1});
    // Both triangles go round in the same direction; reversing one would turn its face away from
    // the other's.
    data.addTriangle(0, 2, 1);
    data.addTriangle(1, 2, 3);
    return engine::Mesh::create(std::move(data));
}

GameObject* ray(const char* name, Vector3 at, float size, Color color) {
    GameObject* object = GameObject::create(name);
    object->transform().setPosition(at);
    engine::Material material;
    material.color = color;
    material.texture = rayTexture();
    material.transparent = true;
    material.lit = false;
    object->addComponent<engine::MeshRenderer>(quad(size), material);
    return object;
}

// Sends an event to the party or the leader log, and does nothing when there is no analytics
// object.
void report(std::string_view event, std::string_view value, bool party) {
    AnalyticsUtils* analytics = AnalyticsUtils::current();
    if (!analytics) return;
    if (party) {
        analytics->logStartGameParty(event, value);
    } else {
        analytics->logStartGameLeader(event, value);
    }
}

void buildCanvas(PrepareStart& screen, GameObject& canvas) {
    GameObject* name = UiFactory::text(canvas, "leaderNameText", "", 96, Theme::lightText, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*name).place({0, 0.5f}, {760, 420}, {110, 120}, {0, 0.5f});
    name->getComponent<engine::Text>()->font = Theme::boldFont();
    name->addComponent<engine::Outline>(Theme::primary, engine::Vector2{4, -4});
    screen.leaderNameText = name->getComponent<engine::Text>();
    GameObject* party = UiFactory::text(canvas, "partyNameText", CurrentGame::partyName(), 44, Theme::lightText,
                                        engine::TextAnchor::UpperLeft);
    UiFactory::rect(*party).place({0, 0.5f}, {760, 140}, {114, -170}, {0, 0.5f});
    party->addComponent<engine::Outline>(Theme::primary, engine::Vector2{2, -2});

    // Placed again right after creation, to pin it to the bottom left corner instead of the
    // position given to the button helper.
    GameObject* back = WalletLayout::button(canvas, "backButton", "BACK", {0, 0}, {340, 110}, Theme::danger,
                                            engine::bindMethod(screen, &PrepareStart::onBackClick));
    UiFactory::rect(*back).place({0, 0}, {340, 110}, {80, 70}, {0, 0});
    // The menu bot finds this button by a path that ends in its name, so a rename has to be made
    // there too.
    GameObject* start = WalletLayout::button(canvas, "startButton", "START_GAME", {0, 0}, {520, 130}, Theme::ok,
                                             engine::bindMethod(screen, &PrepareStart::onStartClick));
    UiFactory::rect(*start).place({1, 0}, {520, 130}, {-80, 70}, {1, 0});
    // The label is a child named after its text key, so a changed key must be changed in these
    // lookups as well, or they find nothing to style.
    start->findChild("START_GAME")->getComponent<engine::Text>()->fontSize = 50;
    start->findChild("START_GAME")->getComponent<engine::Text>()->font = Theme::boldFont();
}

void build() {
    ScreenOptions options;
    options.camera = ScreenCamera{{-1.1f, 1.6f, -5.6f}, {0.2f, 1.3f, 0}, 42, Color::fromBytes(24, 36, 72)};
    ScreenParts frame = ScreenFrame::build(options);
    engine::Camera* cam = frame.camera;
    // Clears one bit of the mask, so this camera draws every layer except the one of the texture
    // generator's rig.
    cam->cullingMask = ~(1u << CustomTextureGenerator::kRigLayer);

    engine::Material floor;
    floor.color = Color::fromBytes(40, 52, 96);
    GameObject::create("stage")->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::cylinder(2.6f, 0.2f)), floor);

    GameObject* owner = GameObject::create("PrepareStart");
    auto* screen = owner->addComponent<PrepareStart>();
    // start() and update() work through these handles, so they are filled in here while the scene
    // is built.
    screen->mainCam = cam;
    screen->ray1 = ray("ray1", {0.2f, 1.6f, 2.6f}, 9.0f, Color::fromBytes(255, 226, 150));
    // Slightly nearer to the camera than ray1, since two quads in the same plane could flicker
    // where they overlap.
    screen->ray2 = ray("ray2", {0.2f, 1.6f, 2.55f}, 7.0f, Color::fromBytes(255, 250, 220));
    PartyFlag* flag = PartyFlag::create(nullptr, 2.7f);
    flag->gameObject().transform().setPosition({1.5f, 0, 1.3f});
    flag->gameObject().transform().setEulerAngles({0, 20, 0});
    screen->partyFlag = flag;
    GameObject* leader = GameObject::create("LeaderRoot");
    leader->transform().setPosition({0.2f, 0.1f, 0});
    screen->leaderRoot = leader;
    buildCanvas(*screen, *frame.ui);
    SettingsDialog::createButton(*frame.ui, [] { SettingsDialog::show(""); });
}

}  // namespace

void PrepareStart::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kPrepareStart), build); }

void PrepareStart::awake() { instance = this; }

void PrepareStart::start() {
    if (engine::Camera* cam = mainCam.get()) {
        Vector3 at = cam->transform().position();
        // Only the height changes, from 1.6 to 3; x and z stay as build() set them. lookAtHead()
        // later moves the camera from here to the leader's head.
        at.y = kCameraHeight;
        cam->transform().setPosition(at);
        cam->transform().setEulerAngles({6, 12, 0});
    }
    engine::Handle<PrepareStart> self(this);
    // The screen may be gone by the time this runs, so it goes through a handle and returns
    // quietly if the screen or the flag is missing.
    CustomTextureGenerator::generate([self] {
        PrepareStart* screen = self.get();
        if (!screen || !screen->partyFlag) return;
        const JsonNode parties = ContentsData::json()["parties"];
        const std::string shortName = CurrentGame::partyShortName();
        // A short name listed under "parties" shows that party's icon; any other gets the "custom"
        // one.
        screen->partyFlag->set(parties.HasField(shortName) ? parties[shortName]["icon"].str() : std::string("custom"));
    });
    if (engine::Text* text = leaderNameText.get()) {
        std::string name = CurrentGame::leaderName();
        for (char& c : name) {
            // Each word gets its own line, so a name of two words fills two lines.
            if (c == ' ') c = '\n';
        }
        text->setText(name);
    }
    spawnLeader();
    Lang::executeHierarchy(GameObject::find("Canvas", true), false);
}

// Puts the leader under its root and turns it. Without a root or a leader the camera simply stays
// at its starting height.
void PrepareStart::spawnLeader() {
    GameObject* root = leaderRoot.get();
    if (!root) return;
    Leader* leader = Leader::spawn(root);
    if (!leader) return;
    leader->gameObject().transform().setLocalEulerAngles({0, 180 + 60, 0});
    engine::Handle<PrepareStart> self(this);
    engine::Handle<Leader> spawned(leader);
    // The head can be measured only once the avatar is ready, and by then the screen or the leader
    // may be gone, so both handles are checked.
    leader->onAvatarReady([self, spawned] {
        if (self && spawned) self->lookAtHead(*spawned.get());
    });
}

void PrepareStart::lookAtHead(Leader& leader) {
    engine::Camera* cam = mainCam.get();
    if (!cam) return;
    const float head = leader.getJointPosition("Head").y;
    // A head at 1.7 brings the camera to 1.7; a height of zero or less counts as unusable and
    // falls back to the starting height.
    engine::Tweens::moveY(cam->gameObject(), head > 0.0f ? head : kCameraHeight, kCameraRise);
}

void PrepareStart::update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02
    // seconds turns the rays by 0.2, in opposite directions.
    const float turn = kRaySpeed * engine::Time::deltaTime();
    if (GameObject* r = ray1.get()) r->transform().rotate({0, 0, turn});
    if (GameObject* r = ray2.get()) r->transform().rotate({0, 0, -turn});
}

void PrepareStart::onBackClick() {
    if (leaving_) return;
    // The party's look can change again on the customisation screen, so the generated state is
    // reset before going there.
    CustomTextureGenerator::isGenerated = false;
    SceneTransition::load(SceneNames::kCustomize);
}

void PrepareStart::onStartClick() {
    if (leaving_) return;
    const JsonNode common = ContentsData::json()["commonParams"];
    // Set before a slot is looked for, so the days are in place when dbSave() writes the game.
    Calendar::setDaysLeft(common["totalDays"].i());
    const int slot = CurrentGame::getEmptyInternalSaveSlots();
    // 0 is a valid slot; a negative number means that none is free.
    if (slot >= 0) {
        dbSave(slot);
        return;
    }
    engine::Handle<PrepareStart> self(this);
    LoadGameDialog* dialog = LoadGameDialog::show([self](JsonNode chosen) {
        // No choice was made: nothing is saved and `leaving_` stays false, so Start can be pressed
        // again.
        if (!chosen.exists()) return;
        if (PrepareStart* screen = self.get()) screen->dbSave(chosen["id"].i());
    });
    if (dialog) dialog->allowBrokenSelection()->setTitle(Lang::text("YOU_HAVE_REACH_MAX_SAVE_SLOT", {common["maxSaveSlot"].i()}));
}

void PrepareStart::dbSave(int s) {
    // One save per start: a second tap must not take another slot.
    leaving_ = true;
    // The slot must be set first, because the save call takes no slot of its own.
    CurrentGame::setGameIdDB(s);
    Permanent::saveActiveGameToSlot();
    engine::Log::info("gameIdDB: " + std::to_string(s));
    // The first board of a new party chooses its politics.
    BoardRequest::forPolitics = true;
    ScoreUtils::setStartVotes();
    const std::string party = CurrentGame::partyShortName();
    report(CurrentGame::isCustomParty() ? "custom_party_choose" : "real_party_choose", party, true);
    const std::string tag = CurrentGame::leaderTag();
    // The tags "male" and "female" mark a leader the player made; any other tag is reported as a
    // real one.
    report(tag == "male" || tag == "female" ? "custom_leader_choose" : "real_leader_choose", CurrentGame::leaderName(), false);
    // Comes last, after the save, the politics request and the votes are set for the new game.
    SceneTransition::load(SceneNames::kBoard);
}

}  // namespace vorn
