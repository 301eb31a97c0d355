/*
 * Registers the "Map" scene and builds its objects: the relief with its provinces, the camera rig,
 * the view tabs, the national button with its hint, and the panels around the map. The shared
 * screen frame is built first, because the later steps take its camera, sun, title and UI root. A
 * Map component is then created, and the build functions store the nodes they make in its fields,
 * so it must exist before they run. Taps on the tabs and on the national and poll history buttons
 * go back to that component.
 */
#include "campaign/map/map_screen.h"

#include <array>
#include <memory>
#include <string>

#include "campaign/map/city_map_layout.h"
#include "campaign/map/label_3d.h"
#include "campaign/map/map.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/province_geometry.h"
#include "campaign/map/relief_parts.h"
#include "campaign/text_fit.h"
#include "core/scene_transition.h"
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
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_factory.h"
#include "party/menu/settings_dialog.h"
#include "state/lang.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

// The map lies in its root's xz plane; the root turns it to face the camera, north up.
constexpr Vector3 kMapTurn{-90, 0, 0};
// The relief sits a little left, clear of the right panel.
constexpr float kMapShiftX = -1.5f;

// The position in this array is the number handed to Map::onTabClick, and the order matches the
// values 0 to 3 of MapView. Reordering one without the other would pair a label with another view.
// The keys also serve as the label nodes' names.
constexpr std::array<const char*, 4> kTabKeys{"MAP_TAB_SURVEY", "MAP_TAB_BUILDINGS", "MAP_TAB_EVENTS",
                                              "MAP_TAB_RIVALS"};

// The slot hangs from the province node and so moves with it, while the label is given both the
// province and the separate label parent.
void buildProvince(GameObject& root, GameObject& labels, const ProvinceShape& shape) {
    GameObject* node = ReliefParts::province(root, shape);
    // Markers lean toward the viewer, who looks straight down on the relief.
    GameObject* slot = GameObject::create("officeSlot", node);
    // Local y is the map's height axis: the root's turn of -90 degrees about x makes it point at
    // the camera. Raising the slot by kHeight therefore brings it toward the viewer, not north.
    slot->transform().setLocalPosition({0, ProvinceGeometry::kHeight, 0});
    slot->transform().setLocalEulerAngles({60, 0, 0});
    ReliefParts::label(*node, labels, shape.key);
}

// The label parent is created at the scene's top level, not under MapRoot, so it carries neither
// the relief's shift nor its turn.
void buildRelief(Map& map) {
    GameObject* root = GameObject::create("MapRoot");
    root->transform().setLocalPosition({kMapShiftX, 0, 0});
    root->transform().setLocalEulerAngles(kMapTurn);
    ReliefParts::sea(*root);
    GameObject* labels = GameObject::create("MapLabels");
    GameObject* provinces = GameObject::create("Provinces", root);
    const ProvinceMap& geometry = ProvinceGeometry::get();
    // The city list drives the loop and the outline is looked up for each city. A city without an
    // outline is logged and skipped, and the rest of the map is still built; an outline that
    // matches no city gets no province here.
    for (const auto& city : ContentsData::cities().keys()) {
        auto found = geometry.provinces.find(city);
        if (found == geometry.provinces.end()) {
            engine::Log::warning("Map: no outline for the city " + city + "; left off the map");
            continue;
        }
        buildProvince(*provinces, *labels, found->second);
    }
    // Map receives the "Provinces" node, not the object named "MapRoot". Its children are the
    // provinces, and the leader marker stays outside it as a sibling, so code that walks the
    // children meets no marker.
    map.mapRoot = provinces;

    // The leader's avatar stands on this, leaning toward the viewer (Map spawns it).
    GameObject* leader = GameObject::create("leaderMarker", root);
    // Scale and tilt sit on this child, so the marker itself keeps a plain transform and can be
    // positioned in map units without regard to either.
    GameObject* stand = GameObject::create("leaderStand", leader);
    stand->transform().setLocalScale({CityMapLayout::kLeaderScale, CityMapLayout::kLeaderScale, CityMapLayout::kLeaderScale});
    stand->transform().setLocalEulerAngles({-55, 180, 0});
    map.leaderMarker = leader;
}

// The camera hangs 60 units behind a rig that carries the MapCamera controller, so moving the rig
// moves the view at an unchanged distance. If the frame has no camera, the rig is still made and
// stored, with the controller's cam left unset.
void buildCamera(Map& map, const ScreenParts& frame) {
    GameObject* rig = GameObject::create("CameraRig");
    auto* controller = rig->addComponent<MapCamera>();
    if (frame.camera) {
        GameObject& camera = frame.camera->gameObject();
        camera.setParent(rig, false);
        // Position and rotation are set after the parenting because they count from the rig;
        // whatever pose the frame gave the camera is replaced.
        camera.transform().setLocalPosition({0, 0, -60});
        camera.transform().setLocalRotation(engine::Quaternion::identity());
        frame.camera->fieldOfView = 22;
        // Clearing to the sea's colour makes any part of the view that the sea object doesn't
        // cover look like more sea.
        frame.camera->backgroundColor = ReliefParts::kSea;
        controller->cam = frame.camera;
    }
    if (frame.sun) {
        // The map's turn is applied on top of the sun's own angles, so the light strikes the
        // upright map as it would strike one lying flat. With the angles alone, the relief would
        // be lit from a different side.
        frame.sun->transform().setRotation(engine::Quaternion::euler(kMapTurn) *
                                           engine::Quaternion::euler(Theme::Light::sunAngles));
    }
    map.cameraRig = rig;
}

// The layout group places the 200 by 80 cells, and each cell holds a 200 by 60 face with its own
// placement inside it. Four cells and three gaps take 4 * 80 + 3 * 8 = 344 of the bar's 360 units,
// so a fifth tab would need a taller bar.
GameObject* buildTabs(Map& map, GameObject& ui) {
    GameObject* bar = UiFactory::node(ui, "tabs");
    UiFactory::rect(*bar).place({0.0f, 1.0f}, {210, 360}, {20, -128}, {0.0f, 1.0f});
    auto* layout = bar->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = {0.0f, 1.0f};
    for (std::size_t i = 0; i < kTabKeys.size(); ++i) {
        GameObject* tab = UiFactory::node(*bar, "tab" + std::to_string(i));
        UiFactory::rect(*tab).setSizeDelta({200, 80});
        GameObject* face = UiFactory::image(*tab, "face", Theme::tabIdle, Theme::roundedRect());
        UiFactory::rect(*face).place({0.0f, 0.5f}, {200, 60}, {0, 0}, {0.0f, 0.5f});
        GameObject* label = UiFactory::text(*face, kTabKeys[i], kTabKeys[i], Theme::FontSize::small, Theme::tabIdleLabel);
        label->getComponent<engine::Text>()->font = Theme::boldFont();
        const int index = static_cast<int>(i);
        // The listener holds a handle, not a bare pointer, so a tap after the Map has gone does
        // nothing. The index is captured by value, which gives each button its own number.
        engine::Handle<Map> self(&map);
        face->addComponent<engine::Button>()->addListener([self, index] {
            if (Map* m = self.get()) m->onTabClick(index);
        });
        // The cell is stored, not the face or the button on it, and in index order.
        map.tabs.emplace_back(tab);
    }
    return bar;
}

// The national button and the city hint share one holder and the same size, so they occupy the
// same spot when both are at y 0. Here the hint starts in place and the button starts above it.
void buildSlidingButtons(Map& map, GameObject& ui) {
    GameObject* holder = UiFactory::node(ui, "nationalHolder");
    UiFactory::rect(*holder).place({0.5f, 1.0f}, {520, 80}, {0, -122}, {0.5f, 1.0f});
    GameObject* national = WalletLayout::button(*holder, "nationalButton", "MAP_NATIONAL_BUTTON", {0, 0}, {480, 76},
                                                Theme::primary, engine::bindMethod(map, &Map::onNationalButtonClick));
    // Placed again to anchor it to the holder's top edge. The holder lies 122 below the top of the
    // UI root, so at y 200 the button's top is 78 above that edge and its bottom, 76 lower, is
    // still 2 above it: the button starts just out of view.
    UiFactory::rect(*national).place({0.5f, 1.0f}, {480, 76}, {0, 200}, {0.5f, 1.0f});
    map.nationalButton = national;
    GameObject* hint = UiFactory::image(*holder, "cityHint", Theme::infoPanel, Theme::roundedRect());
    UiFactory::rect(*hint).place({0.5f, 1.0f}, {480, 76}, {0, 0}, {0.5f, 1.0f});
    // The hint's background must not catch taps, since it is no control and lies over the map.
    hint->getComponent<engine::Image>()->raycastTarget = false;
    UiFactory::text(*hint, "MAP_SELECT_CITY_HINT", "MAP_SELECT_CITY_HINT", Theme::FontSize::small, Theme::lightText);
    map.cityHint = hint;
}

void buildPanels(Map& map, GameObject& ui) {
    GameObject* panel = UiFactory::node(ui, "rightPanel");
    UiFactory::rect(*panel).place({1.0f, 1.0f}, {400, 700}, {-20, -340}, {1.0f, 1.0f});
    auto* layout = panel->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = Theme::Spacing::list;
    layout->childAlignment = {0.5f, 1.0f};
    map.rightPanel = panel;

    GameObject* strip = UiFactory::image(ui, "partyListView", Theme::veil, Theme::roundedRect());
    UiFactory::rect(*strip).place({0.0f, 0.0f}, {1090, 140}, {420, 20}, {0.0f, 0.0f});
    // The list inside is 1260 wide and the strip 1090, so the mask cuts off the 170 units that
    // would stick out on the right.
    strip->addComponent<engine::RectMask>();
    GameObject* list = UiFactory::node(*strip, "partyList");
    UiFactory::rect(*list).place({0.0f, 0.5f}, {1260, 120}, {0, 0}, {0.0f, 0.5f});
    auto* row = list->addComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 12;
    row->padding.left = 10;
    row->childAlignment = {0.0f, 0.5f};
    map.partyList = list;

    map.pollHistoryButton = WalletLayout::button(ui, "pollHistoryButton", "MAP_POLL_HISTORY_BUTTON", {0, 0}, {380, 80},
                                                 Theme::primary, engine::bindMethod(map, &Map::onPollHistoryClick));
    UiFactory::rect(*map.pollHistoryButton).place({0.0f, 0.0f}, {380, 80}, {20, 130}, {0.0f, 0.0f});
    // The label is found by its node name, which is the text key given to the button above, so the
    // two strings must stay the same.
    auto* label = map.pollHistoryButton->findChild("MAP_POLL_HISTORY_BUTTON")->getComponent<engine::Text>();
    setFittedText(*label, Lang::text("MAP_POLL_HISTORY_BUTTON"), Theme::FontSize::body);
}

}  // namespace

// Nothing is built here: the scene's name is tied to build, which runs when the scene is loaded.
// The analytics source is installed at the same time, so it doesn't depend on the map having been
// opened.
void MapScreen::registerScene() {
    engine::SceneRegistry::add(std::string(SceneNames::kMap), build);
    Map::installAnalyticsSource();
}

void MapScreen::build() {
    ScreenOptions options;
    options.goldVisible = options.budgetVisible = true;
    options.calendar = true;
    options.titleKey = "MAP";
    options.onBack = [] { SceneTransition::load(SceneNames::kHQ); };
    ScreenParts frame = ScreenFrame::build(options);

    GameObject* controller = GameObject::create("MapScreen");
    auto* map = controller->addComponent<Map>();
    // The title shows the survey it describes, so translating the screen again must leave it be.
    if (frame.title) frame.title->gameObject().setName("titleText");
    map->titleText = frame.title;
    buildRelief(*map);
    buildCamera(*map, frame);
    buildTabs(*map, *frame.ui);
    buildSlidingButtons(*map, *frame.ui);
    buildPanels(*map, *frame.ui);
    GameObject* gear = SettingsDialog::createButton(*frame.ui, [] { SettingsDialog::show(""); });
    ScreenFrame::clearCalendar(*gear, frame);
}

}  // namespace vorn
