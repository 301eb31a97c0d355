/*
 * Builds the scene of the election count in code and hands its parts to an ElectionProcess, which
 * then runs it. Two sets stand far apart: the relief map with its own camera, and a news studio
 * whose wall screen shows that camera's texture. The studio camera is the one the screen frame
 * supplies, and the UI panels, ticker and buttons lie over both views. The map camera must be
 * built before the studio, because it creates the texture the wall screen uses.
 */
#include "election/election_process_screen.h"

#include <map>
#include <memory>
#include <string>

#include "campaign/map/city_map_layout.h"
#include "campaign/map/label_3d.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/map_views.h"
#include "campaign/map/province_geometry.h"
#include "campaign/map/relief_parts.h"
#include "election/election_process.h"
#include "election/election_process_party_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/world_text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_factory.h"
#include "models/desk.h"
#include "models/podium.h"
#include "party/menu/settings_dialog.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color kStudioWall = engine::Color::fromBytes(28, 40, 72);
constexpr engine::Color kStudioFloor = engine::Color::fromBytes(46, 52, 66);
constexpr engine::Color kStudioAccent = engine::Color::fromBytes(200, 40, 48);
// Stands the flat relief upright, so that it faces the map camera, which looks at it from negative
// z.
constexpr Vector3 kMapTurn{-90, 0, 0};
// The studio stands far to the side of the relief, out of each other's cameras.
constexpr Vector3 kStudio{400, 0, 0};
// 16:9, the same shape as the 768 by 432 texture shown on it; a change to one alone would stretch
// the picture.
constexpr Vector2 kScreenSize{6.4f, 3.6f};

// `at` is the box's centre: the floor is 0.2 thick and placed at -0.1, which puts its top at
// height 0.
GameObject* block(GameObject& parent, const char* name, Vector3 size, Vector3 at, engine::Color colour) {
    GameObject* part = GameObject::create(name, &parent);
    part->transform().setLocalPosition(at);
    part->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::box(size)), engine::Material{colour});
    return part;
}

// --- the relief ---

void buildProvince(GameObject& root, GameObject& labels, const ProvinceShape& shape) {
    ReliefParts::label(*ReliefParts::province(root, shape), labels, shape.key);
}

// Draws every outline, with or without votes, and logs mismatches between outlines and the game's
// cities in both directions. Neither stops the build.
void buildRelief(ElectionProcess& process) {
    GameObject* root = GameObject::create("MapRoot");
    root->transform().setLocalEulerAngles(kMapTurn);
    ReliefParts::sea(*root);

    // Kept outside MapRoot, so the view switch can show and hide all labels with one node.
    GameObject* labels = GameObject::create("MapLabels");
    GameObject* provinces = GameObject::create("Provinces", root);
    const JsonNode cities = CurrentGame::Map();
    std::string missing;
    for (const auto& [key, shape] : ProvinceGeometry::get().provinces) {
        if (!cities.HasField(key)) missing += (missing.empty() ? "" : ", ") + key;
        buildProvince(*provinces, *labels, shape);
    }
    // With an empty map every province would be listed as missing, so a single message takes the
    // place of that list.
    if (cities.count() == 0) {
        // Before start-up brings the content no game can have votes; after it, no game is loaded.
        if (ContentsData::commonParams().isObject()) engine::Log::warning("ElectionProcess: no game is loaded; nothing is counted");
    } else if (!missing.empty()) {
        engine::Log::warning("ElectionProcess: the game's map has no votes for " + missing + "; not counted");
    }
    for (const auto& key : cities.keys()) {
        if (!ProvinceGeometry::get().provinces.count(key)) {
            engine::Log::warning("ElectionProcess: no outline for the city " + key + "; counted off the map");
        }
    }
    // The node that holds the provinces, not MapRoot: refreshMap walks its children and should not
    // meet the sea.
    process.mapRoot = provinces;
    process.mapLabels = labels;
    // Too small to read on the wall screen; they show in the map view.
    labels->setActive(false);
}

// The controller sits on the rig and the camera hangs 70 units in front of the relief. Field of
// view, depth, distance and texture here are the wall-screen settings that toStudioView restores,
// so the two places must agree.
void buildMapCamera(ElectionProcess& process) {
    GameObject* rig = GameObject::create("CameraRig");
    auto* controller = rig->addComponent<MapCamera>();
    GameObject* view = GameObject::create("MapCamera", rig);
    view->transform().setLocalPosition({0, 0, -70});
    auto* camera = view->addComponent<engine::Camera>();
    camera->fieldOfView = ElectionProcess::kWallScreenFieldOfView;
    camera->backgroundColor = ReliefParts::kSea;
    // Below the studio camera's depth, so the wall picture is drawn before the studio that shows
    // it.
    camera->depth = -1;
    process.tvPanelRTT = engine::RenderTexture::create(768, 432);
    camera->targetTexture = process.tvPanelRTT;
    controller->cam = camera;
    process.mapCamera = camera;
    process.cameraRig = rig;
}

// --- the studio ---

void buildStudio(ElectionProcess& process, engine::Camera* studioCamera) {
    // All studio parts are children of one node, so their positions are relative to it and the
    // whole set can be moved through kStudio.
    GameObject* studio = GameObject::create("Studio");
    studio->transform().setPosition(kStudio);
    block(*studio, "floor", {24, 0.2f, 18}, {0, -0.1f, 2}, kStudioFloor);
    block(*studio, "backWall", {24, 9, 0.3f}, {0, 4.5f, 6}, kStudioWall);
    block(*studio, "stripe", {24, 0.25f, 0.1f}, {0, 0.9f, 5.8f}, kStudioAccent);
    block(*studio, "screenRim", {kScreenSize.x + 0.3f, kScreenSize.y + 0.3f, 0.1f}, {0, 3.6f, 5.8f}, engine::Color::black());

    GameObject* screen = GameObject::create("tvScreen", studio);
    // The rim's front face is at 5.75, so at 5.7 the picture stands just clear of it and the two
    // surfaces do not flicker.
    screen->transform().setLocalPosition({0, 3.6f, 5.7f});
    screen->transform().setLocalEulerAngles({-90, 0, 0});
    engine::Material picture{engine::Color::white()};
    picture.texture = process.tvPanelRTT;
    // Unlit: the relief is already shaded in its own picture, and the studio light would shade it
    // again.
    picture.lit = false;
    screen->addComponent<engine::MeshRenderer>(engine::Mesh::create(engine::Primitives::plane(kScreenSize.x, kScreenSize.y)),
                                               picture);
    process.studioScreen = screen;

    // The anchors stand behind one long news desk facing the camera.
    GameObject* desk = GameObject::create("newsDesk", studio);
    desk->transform().setLocalPosition({0, 0, 1.4f});
    block(*desk, "deskFront", {4.6f, 1.0f, 0.7f}, {0, 0.5f, 0}, kStudioAccent);
    block(*desk, "deskTop", {4.8f, 0.08f, 0.9f}, {0, 1.04f, 0.1f}, engine::Color::fromBytes(230, 232, 238));
    // Index 0 is the anchorman and 1 the anchorwoman, the order spawnAnchors relies on. The half
    // turn makes them face the camera across the desk.
    for (int k = 0; k < 2; ++k) {
        GameObject* node = GameObject::create(k == 0 ? "anchorman" : "anchorwoman", studio);
        node->transform().setLocalPosition({k == 0 ? -1.2f : 1.2f, 0, 2.0f});
        node->transform().setLocalEulerAngles({0, 180, 0});
        process.anchormanNodes[static_cast<std::size_t>(k)] = node;
    }
    models::PodiumLook look;
    look.front = CurrentGame::partyColor();
    GameObject* podium = models::buildPodium(studio, look);
    podium->transform().setLocalPosition({4.6f, 0, 2.6f});
    podium->transform().setLocalEulerAngles({0, 200, 0});

    // Where the studio camera rests (the whole set) and where it dives into the wall screen.
    GameObject* mapView = GameObject::create("mapViewNode", studio);
    // A little to the left, so the set stands clear of the featured city's panel.
    mapView->transform().setLocalPosition({-1.0f, 2.3f, -7.2f});
    mapView->transform().setLocalEulerAngles({6, 0, 0});
    GameObject* tvView = GameObject::create("tvViewNode", studio);
    // At the height of the wall screen's centre and 4.1 units in front of it, looking straight at
    // it.
    tvView->transform().setLocalPosition({0, 3.6f, 1.6f});
    tvView->transform().setLocalEulerAngles({0, 0, 0});
    process.mapViewNode = mapView;
    process.tvViewNode = tvView;

    if (studioCamera) {
        GameObject& camera = studioCamera->gameObject();
        // The camera must share its parent with the two view nodes, since the glides copy their
        // local positions and angles onto it.
        camera.setParent(studio, false);
        camera.transform().setLocalPosition(mapView->transform().localPosition());
        camera.transform().setLocalEulerAngles(mapView->transform().localEulerAngles());
        studioCamera->fieldOfView = 50;
        studioCamera->backgroundColor = kStudioWall;
        process.tvCamera = studioCamera;
    }
}

// --- the screen's UI ---

GameObject* bar(GameObject& parent, const char* name, Vector2 size, Vector2 at, engine::Handle<engine::Image>& fill,
                engine::Handle<engine::Text>& label, engine::Color colour) {
    // The fill covers the whole track and is revealed by its fill amount from 0 to 1, unlike the
    // party line's bar, which is resized. The caller's handles receive the image and the label,
    // which the ratio setters update later.
    GameObject* track = UiFactory::image(parent, name, Theme::track, Theme::roundedRect());
    UiFactory::rect(*track).place({0, 1}, size, at, {0, 1});
    GameObject* filled = UiFactory::image(*track, "fill", colour);
    auto& filledRect = UiFactory::rect(*filled);
    filledRect.setOffsetMin({0, 0});
    filledRect.setOffsetMax({0, 0});
    auto* image = filled->getComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    image->setFillAmount(0);
    fill = image;
    GameObject* text = UiFactory::text(*track, "ratioText", "%0.00", Theme::FontSize::small, Theme::text);
    text->getComponent<engine::Text>()->font = Theme::boldFont();
    label = text->getComponent<engine::Text>();
    return track;
}

void buildFeaturedPanel(ElectionProcess& process, GameObject& ui) {
    GameObject* panel = UiFactory::image(ui, "featuredPanel", Theme::glass, Theme::roundedRect());
    // As tall as the party lines need, below the city's band and its ballot-box bar.
    const float lines = static_cast<float>(CurrentGame::partyData().count());
    // Each line takes 64 plus 8 of spacing: five parties give 230 + 360 = 590. The list below is
    // then 370 high and starts at 210, so it ends 10 above the panel's bottom edge.
    const float height = 230 + lines * (ElectionProcessPartyItem::kHeight + 8);
    UiFactory::rect(*panel).place({0, 1}, {640, height}, {20, -20}, {0, 1});
    process.featuredPanel = panel;
    GameObject* band = UiFactory::image(*panel, "cityBand", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*band).place({0.5f, 1}, {600, 80}, {0, -20}, {0.5f, 1});
    GameObject* city = UiFactory::text(*band, "cityText", "", Theme::FontSize::title, Theme::lightText);
    city->getComponent<engine::Text>()->font = Theme::boldFont();
    process.cityText = city->getComponent<engine::Text>();
    // Dark text: the glass lets the dark studio through, and a muted grey would not read on it.
    GameObject* caption = UiFactory::text(*panel, "ELECTION_CITY_BALLOT_BOXES", "ELECTION_CITY_BALLOT_BOXES",
                                          Theme::FontSize::caption, Theme::text);
    UiFactory::rect(*caption).place({0, 1}, {600, 40}, {20, -108}, {0, 1});
    caption->getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    bar(*panel, "cityChestBar", {600, 44}, {20, -150}, process.hudCityChestRatio, process.hudCityChestText, Theme::highlight);
    GameObject* list = UiFactory::node(*panel, "partiesContent");
    UiFactory::rect(*list).place({0.5f, 1}, {600, height - 220}, {0, -210}, {0.5f, 1});
    auto* layout = list->addComponent<engine::VerticalLayoutGroup>();
    // The same 8 that the panel's height allows for each line; the two must change together.
    layout->spacing = 8;
    layout->childAlignment = {0.5f, 1};
    process.partiesContent = list;
}

// Starts with the caption and the ballot-box bar. The result list begins at 150, near the panel's
// bottom edge, and stays hidden until showNationalResults fills it and makes the panel taller.
void buildNationalPanel(ElectionProcess& process, GameObject& ui) {
    GameObject* panel = UiFactory::image(ui, "nationalPanel", Theme::glass, Theme::roundedRect());
    constexpr float width = ElectionProcess::kNationalPanelWidth;
    UiFactory::rect(*panel).place({1, 1}, {width, ElectionProcess::kNationalPanelHeight}, {-20, -20}, {1, 1});
    process.nationalPanel = panel;
    GameObject* caption = UiFactory::text(*panel, "ELECTION_BALLOT_BOXES_OPENED", "ELECTION_BALLOT_BOXES_OPENED",
                                          Theme::FontSize::small, Theme::text);
    UiFactory::rect(*caption).place({0, 1}, {width - 40, 56}, {20, -12}, {0, 1});
    caption->getComponent<engine::Text>()->font = Theme::boldFont();
    bar(*panel, "chestBar", {width - 40, 56}, {20, -78}, process.hudChestRatio, process.hudChestText, Theme::ok);
    GameObject* results = UiFactory::node(*panel, "nationalResults");
    UiFactory::rect(*results).place({0.5f, 1}, {width - 40, 400}, {0, -150}, {0.5f, 1});
    auto* layout = results->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = {0.5f, 1};
    results->setActive(false);
    process.nationalResults = results;
}

void buildTicker(ElectionProcess& process, GameObject& ui) {
    GameObject* title = UiFactory::image(ui, "bottomTitle", Theme::danger);
    auto& titleBar = UiFactory::rect(*title);
    // Covers heights 80 to 156, directly above the 80 high ticker strip and 20 below the buttons
    // at 176.
    titleBar.place({0, 0}, {0, 76}, {0, 80}, {0, 0});
    // Comes after place(), which sets the anchors to a single point; with a width of 0 relative to
    // the stretched anchors the bar spans its parent.
    titleBar.setAnchorMax({1, 0});  // across the whole bottom, however wide the screen
    GameObject* titleText = UiFactory::text(*title, "bottomTitleText", "ELECTION_NIGHT_TITLE", Theme::FontSize::large,
                                            Theme::lightText);
    titleText->setName("ELECTION_NIGHT_TITLE");
    auto& titleRect = UiFactory::rect(*titleText);
    titleRect.setOffsetMin({30, 0});
    titleRect.setOffsetMax({-900, 0});
    titleText->getComponent<engine::Text>()->font = Theme::boldFont();
    titleText->getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    process.bottomTitleText = titleText->getComponent<engine::Text>();

    GameObject* strip = UiFactory::image(ui, "bottomDetailBar", Theme::primary);
    auto& stripRect = UiFactory::rect(*strip);
    stripRect.place({0, 0}, {0, 80}, {0, 0}, {0, 0});
    stripRect.setAnchorMax({1, 0});
    // Ticker items start beyond the right edge and leave past the left one; the mask hides what
    // lies outside the strip.
    strip->addComponent<engine::RectMask>();
    process.bottomDetailBar = strip;
}

// The listeners hold a handle, so a click after the component is gone does nothing. The finish
// button spans -400 to -20 from the right edge and the toggle ends at -440, which leaves 40
// between them.
void buildButtons(ElectionProcess& process, GameObject& ui) {
    engine::Handle<ElectionProcess> self(&process);
    Theme::ButtonStyle style = Theme::plainButton;
    style.size = {260, 92};
    GameObject* toggle = Theme::button(ui, "tvMapButton", "TV", style);
    UiFactory::rect(*toggle).place({1, 0}, style.size, {-440, 176}, {1, 0});
    toggle->getComponent<engine::Button>()->addListener([self] {
        if (ElectionProcess* p = self.get()) p->onTvMapButtonClick();
    });
    process.tvMapButtonImage = toggle->getComponent<engine::Image>();
    // The caption is looked up by the key given to Theme::button. The result is used unchecked, so
    // the two strings must stay the same.
    process.tvMapButtonText = toggle->findChild("TV")->getComponent<engine::Text>();

    style.fill = Theme::ok;
    style.size = {380, 92};
    GameObject* finish = Theme::button(ui, "finishButton", "ELECTION_FINISH_BUTTON", style);
    UiFactory::rect(*finish).place({1, 0}, style.size, {-20, 176}, {1, 0});
    finish->getComponent<engine::Button>()->addListener([self] {
        if (ElectionProcess* p = self.get()) p->onFinishClick();
    });
    process.finishText = finish->findChild("ELECTION_FINISH_BUTTON")->getComponent<engine::Text>();
}

}  // namespace

void ElectionProcessScreen::registerScene() {
    engine::SceneRegistry::add(std::string(SceneNames::kElectionProcess), build);
}

// The component comes first because each builder stores its handles in it. ElectionProcess::start
// uses the rig, the anchor nodes and the ticker bar, so these must be in place by the time it
// runs.
void ElectionProcessScreen::build() {
    ScreenOptions options;
    options.camera = ScreenCamera{{0, 2, -6}, {0, 2, 0}, 50, kStudioWall};
    ScreenParts frame = ScreenFrame::build(options);
    if (frame.sun) frame.sun->transform().setRotation(engine::Quaternion::euler(Theme::Light::sunAngles));

    GameObject* controller = GameObject::create("ElectionProcess");
    auto* process = controller->addComponent<ElectionProcess>();
    buildRelief(*process);
    buildMapCamera(*process);
    buildStudio(*process, frame.camera);
    buildFeaturedPanel(*process, *frame.ui);
    buildNationalPanel(*process, *frame.ui);
    buildTicker(*process, *frame.ui);
    buildButtons(*process, *frame.ui);
    // The gear keeps its corner, as on every screen; the national panel, which grows a row per
    // party when the count ends, hangs below it instead of under it.
    GameObject* gear = SettingsDialog::createButton(*frame.ui, [] { SettingsDialog::show(""); });
    const auto& gearRect = UiFactory::rect(*gear);
    if (GameObject* panel = process->nationalPanel.get()) {
        // The gear hangs from its top edge, so its bottom is y minus its height: at y = -20 and 80
        // high that is -100, and the panel goes to -120.
        const float gearBottom = gearRect.anchoredPosition().y - gearRect.sizeDelta().y;
        UiFactory::rect(*panel).setAnchoredPosition({-20, gearBottom - 20});
    }
}

}  // namespace vorn
