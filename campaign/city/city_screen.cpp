/*
 * Builds the town square scene in code: the screen frame first, then the city logic, the scenery,
 * the slots, the camera and the hint. The town hangs under one object at the square's centre, so
 * positions in it are local, while the camera rig is placed in world space. City receives the
 * slots and the office root, and the tag and collider given to each slot are what a tap through
 * CityCamera looks for.
 */
#include "campaign/city/city_screen.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "campaign/city/city.h"
#include "campaign/city/city_camera.h"
#include "campaign/city/city_layout.h"
#include "campaign/city/city_look.h"
#include "campaign/map/map.h"
#include "campaign/map/map_camera.h"
#include "campaign/text_fit.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/ui_factory.h"
#include "models/car.h"
#include "models/city_building.h"
#include "models/flag.h"
#include "models/person.h"
#include "models/shared_meshes.h"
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

constexpr Color kGrass = Color::fromBytes(126, 170, 96);
constexpr Color kRoad = Color::fromBytes(84, 86, 92);
constexpr Color kPaving = Color::fromBytes(214, 204, 184);
constexpr Color kPlate = Color::fromBytes(176, 168, 150);
constexpr Color kSky = Color::fromBytes(150, 196, 232);
// The camera looks north, down onto the square.
constexpr Vector3 kRigTurn{58, 0, 0};
// Must lie within the 45 to 80 that CityCamera sets as its zoom limits, or zoom steps are undone
// until one lands inside.
constexpr float kStartDistance = 78.0f;

// One box of side 1 serves every slab, so a slab's scale is its size in metres.
std::shared_ptr<engine::Mesh> unitBox() {
    return models::SharedMeshes::get("city.box", [] { return engine::Primitives::box({1, 1, 1}); });
}

GameObject* slab(GameObject& parent, const std::string& name, Vector3 size, Vector3 at, Color color) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(at);
    object->transform().setLocalScale(size);
    object->addComponent<engine::MeshRenderer>(unitBox(), engine::Material{color});
    return object;
}

void buildGround(GameObject& town) {
    GameObject* ground = GameObject::create("CityBackground", &town);
    // CityCamera hands this layer to its gesture base as a mask, so the two must agree.
    ground->setLayer(MapLayers::kMapBgr);
    // The collider is 0.1 thick, so lowering it by 0.05 puts its top at height 0, while the grass
    // is drawn at -0.05, beneath the streets.
    ground->transform().setLocalPosition({0, -0.05f, 20});
    static const auto mesh = engine::Mesh::create(engine::Primitives::plane(320, 240));
    ground->addComponent<engine::MeshRenderer>(mesh, engine::Material{kGrass});
    ground->addComponent<engine::BoxCollider>(Vector3{320, 0.1f, 240});

    GameObject* streets = GameObject::create("Streets", &town);
    slab(*streets, "southStreet", {130, 0.08f, 6}, {0, 0, -16.5f}, kRoad);
    slab(*streets, "avenue", {8, 0.08f, 110}, {0, 0, 30}, kRoad);
    slab(*streets, "westStreet", {6, 0.08f, 100}, {-52, 0, 20}, kRoad);
    slab(*streets, "eastStreet", {6, 0.08f, 100}, {52, 0, 20}, kRoad);
    slab(*streets, "northStreet", {130, 0.08f, 6}, {0, 0, 52}, kRoad);
    // Slabs are centred on their position, so this one tops out at 0.08 and the avenue at 0.04.
    // The paving therefore hides the road where they cross, and the two surfaces do not flicker.
    slab(*streets, "square", {city::kSquareSize, 0.12f, city::kSquareSize}, {0, 0.02f, -2}, kPaving);
}

// The square's middle: a statue on a plinth, the party's flag, people and cars about.
void buildSquare(GameObject& town) {
    GameObject* square = GameObject::create("Square", &town);
    square->transform().setLocalPosition({0, 0, -2});
    // The plinth spans heights 0 to 2, and the statue, 3 tall and centred at 3.5, stands on it
    // from 2 to 5.
    slab(*square, "plinth", {3, 2, 3}, {0, 1, 0}, kPlate);
    slab(*square, "statue", {1, 3, 1}, {0, 3.5f, 0}, Color::fromBytes(120, 110, 96));
    const Color party = CurrentGame::partyColor();
    for (float x : {-8.0f, 8.0f}) {
        GameObject* flag = models::buildFlag(square, {.primary = party, .secondary = CurrentGame::partyColor2(),
                                                      .poleHeight = 7, .clothWidth = 3, .clothHeight = 2});
        flag->transform().setLocalPosition({x, 0, 8});
    }
    for (int i = 0; i < 14; ++i) {
        GameObject* person = models::buildPerson(square, models::crowdLook(i, i % 3 == 0 ? party : Color::fromBytes(90, 110, 150)));
        // Places follow from the index, so the crowd stands the same each time. A step of 2.4
        // radians keeps successive people apart, and the radius cycles through 4, 6, 8 and 10,
        // clear of the plinth and inside the square's half width of 13. Person 5 stands at angle
        // 12 and radius 6.
        const float angle = static_cast<float>(i) * 2.4f;
        const float radius = 4.0f + static_cast<float>(i % 4) * 2.0f;
        person->transform().setLocalPosition({radius * std::cos(angle), 0.12f, radius * std::sin(angle)});
        person->transform().setLocalEulerAngles({0, static_cast<float>(i) * 67.0f, 0});
    }
    const std::array<Color, 3> paints{Color::fromBytes(200, 60, 50), Color::fromBytes(60, 90, 170), Color::fromBytes(230, 230, 230)};
    for (int i = 0; i < 3; ++i) {
        GameObject* car = models::buildCar(&town, {.body = paints[static_cast<std::size_t>(i)]});
        // Cars hang under the town, not the square, so these are the street's coordinates: they
        // stand at x -30, -3 and 24, the middle one 2.5 further south and facing the other way.
        car->transform().setLocalPosition({-30.0f + 27.0f * static_cast<float>(i), 0.05f, -15.0f - 2.5f * static_cast<float>(i % 2)});
        car->transform().setLocalEulerAngles({0, i % 2 == 0 ? 90.0f : -90.0f, 0});
    }
}

void buildSlots(City& city, GameObject& town) {
    GameObject* slots = GameObject::create("Slots", &town);
    for (const city::SlotPlace& place : city::kSlots) {
        const float size = CityLook::footprint(City::slotType(place.name));
        GameObject* slot = GameObject::create(place.name, slots);
        slot->setTag("room");
        slot->transform().setLocalPosition(place.at);
        // The plate is drawn at its size by the mesh, so the slot's own scale stays 1.
        static std::map<float, std::shared_ptr<engine::Mesh>> plates;
        // A new width inserts an empty pointer, which is filled just below. The map is static, so
        // slots of one width, and later builds of the scene, share a plate.
        auto& mesh = plates[size];
        if (!mesh) mesh = engine::Mesh::create(engine::Primitives::box({size, 0.3f, size}));
        slot->addComponent<engine::MeshRenderer>(mesh, engine::Material{kPlate});
        slot->addComponent<engine::BoxCollider>(Vector3{size, 0.3f, size});
        city.slots.emplace_back(slot);
    }
    GameObject* office = GameObject::create("officeRoot", &town);
    office->transform().setLocalPosition(city::kOffice);
    city.officeRoot = office;
}

void buildCamera(const ScreenParts& frame) {
    GameObject* rig = GameObject::create("CameraRig");
    // Starts 4 m south of the centre, at x -52 and z -4, inside the box of -100 to -5 and -30 to
    // 30 that CityCamera clamps to.
    rig->transform().setPosition({city::kCentre.x, 0, city::kCentre.z - 4});
    rig->transform().setLocalEulerAngles(kRigTurn);
    auto* controller = rig->addComponent<CityCamera>();
    if (!frame.camera) return;
    GameObject& camera = frame.camera->gameObject();
    camera.setParent(rig, false);
    // Straight behind the rig and with no turn of its own, the camera looks right at it. With the
    // rig pitched 58 degrees, 78 m back means about 66 m up and 41 m south.
    camera.transform().setLocalPosition({0, 0, -kStartDistance});
    camera.transform().setLocalRotation(engine::Quaternion::identity());
    frame.camera->fieldOfView = 50;
    frame.camera->backgroundColor = kSky;
    controller->cam = frame.camera;
}

void buildHint(GameObject& ui) {
    GameObject* hint = UiFactory::image(ui, "cityHint", Theme::infoPanel, Theme::roundedRect());
    UiFactory::rect(*hint).place({0.5f, 0.0f}, {900, 80}, {0, 24}, {0.5f, 0.0f});
    // The bar must not catch taps meant for the plots behind it.
    hint->getComponent<engine::Image>()->raycastTarget = false;
    const char* key = CurrentGame::iAmTheRuler() ? "CITY_HINT_RULER" : "CITY_HINT_OPPOSITION";
    GameObject* label = UiFactory::text(*hint, "hintText", key, Theme::FontSize::small, Theme::lightText);
    UiFactory::rect(*label).place({0.5f, 0.5f}, {860, 70}, {0, 0});
    setFittedText(*label->getComponent<engine::Text>(), Lang::text(key), Theme::FontSize::small);
}

}  // namespace

void CityScreen::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kCity), build); }

void CityScreen::build() {
    // Opened straight from the command line, the screen shows the leader's own city.
    if (Map::selectedCity.empty()) Map::selectedCity = CurrentGame::city();
    ScreenOptions options;
    options.budgetVisible = true;
    options.calendar = true;
    options.titleKey = "CITY_TITLE";
    // City is looked up when the button is pressed, not captured, since it is created only later
    // in this method.
    options.onBack = [] {
        if (City* city = City::instance.get()) city->onBackClick();
    };
    ScreenParts frame = ScreenFrame::build(options);
    // The title names the city, so translating the screen again must leave it be.
    if (frame.title) {
        frame.title->gameObject().setName("titleText");
        setFittedText(*frame.title, Lang::text("CITY_TITLE", {Map::selectedCity}), Theme::FontSize::title);
    }

    GameObject* controller = GameObject::create("CityScreen");
    // Must exist before buildSlots, which fills its slot list and office root.
    auto* city = controller->addComponent<City>();
    GameObject* town = GameObject::create("Town");
    // Shifts every local place below: Slot0 at x -40 ends up at -92 in the world.
    town->transform().setLocalPosition(city::kCentre);
    buildGround(*town);
    buildSquare(*town);
    buildSlots(*city, *town);
    buildCamera(frame);
    buildHint(*frame.ui);
    GameObject* gear = SettingsDialog::createButton(*frame.ui, [] { SettingsDialog::show(""); });
    ScreenFrame::clearCalendar(*gear, frame);
}

}  // namespace vorn
