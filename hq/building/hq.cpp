/*
 * Turns the game document into the visible headquarters and answers selection and mode changes.
 * startScreen runs as a routine: it deals with missing politics and the day summary, builds floors
 * and convoy, waits a limited time for the avatars, has the pictures generated, then lifts the
 * cover and moves the camera. From there menuTypeName decides the camera limits, the add-room
 * buttons and which listed objects show, while activeRoom and activeMenuButtons hold the
 * selection. refreshFloors replaces the whole building and refills allRooms, which the avatar wait
 * depends on.
 */
#include "hq/building/hq.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/scene_transition.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/render/world_text.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/rect_transform.h"
#include "hq/building/floor_hq.h"
#include "hq/building/foldable_menu.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_people.h"
#include "hq/building/room_hq.h"
#include "hq/building/room_hq_menu_button.h"
#include "hq/garage/vehicle_hq.h"
#include "models/flag.h"
#include "party/logo/custom_texture_generator.h"
#include "sound/music.h"
#include "state/board_request.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/garage_effects.h"
#include "state/election_day.h"
#include "state/election_record.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/turkish_case.h"
#include "ui/building_front.h"
#include "ui/day_summary_dialog.h"

namespace vorn {

engine::Handle<HQ> HQ::instance;
bool HQ::showStartCutScene = true;

namespace {

// The class-wide values outlive a single screen, so a reset has to put them back to their starting
// values.
const bool kReset = engine::ResetRegistry::add("HQ", [] {
    HQ::instance = {};
    HQ::showStartCutScene = true;
});

// Climbs from the object through its parents to the nearest room, so a hit on a part inside a room
// counts for that room. A null object gives null.
RoomHq* roomOn(engine::GameObject* object) {
    for (engine::GameObject* o = object; o; o = o->parent()) {
        if (auto* room = o->getComponent<RoomHq>()) return room;
    }
    return nullptr;
}

}  // namespace

// --- the convoy ---

// The road trip counts and spends them too, through the rules.
int HQ::busCount() { return GarageEffects::busCount(); }
int HQ::policeCount() { return GarageEffects::policeCount(); }
int HQ::guardsCount() { return GarageEffects::guardsCount(); }
void HQ::usePolice() { GarageEffects::usePolice(); }

// The rule lives with the rules, where the event settlement reads it too.
float HQ::busEngineEffect() { return GarageEffects::busEngineEffect(); }

float HQ::busMusicSystemEffect() { return GarageEffects::busMusicSystemEffect(); }

// Empties each root before filling it, so it can be called repeatedly without doubling the convoy.
// A root that is not set is skipped.
void HQ::refreshGarage() {
    for (auto* root : {busRoot.get(), policeRoot.get(), guardsRoot.get()}) {
        if (!root) continue;
        for (engine::GameObject* child : root->children()) child->destroyImmediate();
    }
    if (busRoot) {
        for (int i = 0; i < busCount(); ++i) {
            engine::Transform& bus = VehicleHq::spawnBus(busRoot.get())->transform();
            // The buses stand in a slanting row: the third one (i = 2) is at x 8, z -1.6.
            bus.setLocalPosition({4.0f * i, 0, -0.8f * i});
            bus.setLocalEulerAngles({0, 30, 0});
        }
    }
    if (policeRoot) {
        for (int i = 0; i < policeCount(); ++i) {
            engine::Transform& car = VehicleHq::spawnPolice(policeRoot.get())->transform();
            car.setLocalPosition({0, 0, 4.0f * i});
            car.setLocalEulerAngles({0, -90, 0});
        }
    }
    if (guardsRoot) {
        for (int i = 0; i < guardsCount(); ++i) {
            engine::Transform& car = VehicleHq::spawnGuardCar(guardsRoot.get())->transform();
            // The guards' row grows towards negative z and the police row towards positive z, each
            // from its own root.
            car.setLocalPosition({0, 0, -4.0f * i});
            car.setLocalEulerAngles({0, -90, 0});
        }
    }
}

// --- the building ---

void HQ::refreshFloors() {
    // floors() hands out its own list, so destroying the floors does not disturb this loop.
    for (FloorHq* floor : floors()) floor->destroySelf();
    const JsonNode floorList = CurrentGame::HQ()["floors"];
    const int count = floorList.count();
    if (frontTransfom) frontTransfom->transform().setLocalPosition(hq::facadePosition(count));
    // A floor sets this again only when it finds the president's room, so it must not keep
    // pointing into the old building.
    presidentRoom = {};
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::create("floor" + std::to_string(i), floorsRoot.get());
        object->addComponent<FloorHq>()->init(this, i, floorList[i]);
    }
    allRooms.clear();
    for (FloorHq* floor : floors()) {
        // The stair room is not among the floor's rooms() and has to be added by itself.
        if (floor->connectorRoom) allRooms.push_back(floor->connectorRoom);
        for (const auto& room : floor->rooms()) allRooms.push_back(room);
    }
    if (auto* front = BuildingFront::instance.get()) front->rebuild(count);
    showTabloButtons(false);
}

// Read from the scene on each call, in child order, so there is no second list to keep in step.
// Without a floorsRoot the list is empty and floorCount gives 0.
std::vector<FloorHq*> HQ::floors() const {
    std::vector<FloorHq*> list;
    if (!floorsRoot) return list;
    for (engine::GameObject* child : floorsRoot->children()) {
        if (auto* floor = child->getComponent<FloorHq>()) list.push_back(floor);
    }
    return list;
}

int HQ::floorCount() const { return static_cast<int>(floors().size()); }

int HQ::maxFloorCount() { return ContentsData::commonParams().SetGetField("maxFloorCount", 8).i(); }

// --- selection and modes ---

engine::GameObject* HQ::activeRoomObject() const { return activeRoom ? &activeRoom->gameObject() : nullptr; }
engine::GameObject* HQ::garageRoomObject() const { return garageRoom ? &garageRoom->gameObject() : nullptr; }

// A hit outside a room, or on the room already selected, changes nothing, so the menu is not built
// twice. The old selection is cleared first because clearActiveRoomMenu empties activeRoom;
// setting the new room before it would lose it.
void HQ::setHqActiveRoom(engine::GameObject* hitObject) {
    RoomHq* room = roomOn(hitObject);
    if (!room || room == activeRoom.get()) return;
    clearActiveRoomMenu();
    activeRoom = engine::Handle<RoomHq>(room);
    room->setSelected(true);
    setActiveRoomMenu();
}

// Adds buttons without removing earlier ones, so the old menu must be cleared before this is
// called.
void HQ::setActiveRoomMenu() {
    if (!activeRoom) return;
    // These three kinds look their menu up in the content by kind; other rooms bring it in
    // propJson.
    const JsonNode prop = activeRoom->kind == "empty" || activeRoom->kind == "connector" || activeRoom->kind == "garaj"
                              ? ContentsData::json()["HQ"]["buildings"][activeRoom->kind]
                              : activeRoom->propJson;
    if (bottomPanelTitle) {
        bottomPanelTitle->setActive(true);
        if (auto* text = bottomPanelTitle->getComponentInChildren<engine::Text>(true)) {
            text->setText(Lang::text(prop["name"].str()));
        }
    }
    if (!bottomPanelRoot) return;
    for (const JsonNode& entry : prop["menu"]) {
        RoomHqMenuButton* button = RoomHqMenuButton::create(*bottomPanelRoot, activeRoom.get(), entry);
        activeMenuButtons.emplace_back(button);
        engine::GameObject& object = button->gameObject();
        if (auto* image = object.getComponent<engine::Image>()) {
            // Starts transparent and without size, so that the two tweens have something to grow
            // from.
            image->setColor(image->color().withAlpha(0.0f));
            engine::Tweens::fade(object, 1.0f, kModeSwitchSeconds);
        }
        engine::UiFactory::rect(object).setSizeDelta({0, 0});
        engine::Tweens::size(object, RoomHqMenuButton::kSize, kModeSwitchSeconds);
    }
    if (foldableMenu) foldableMenu->forceFold();
}

void HQ::clearActiveRoomMenu() {
    if (activeRoom) activeRoom->setSelected(false);
    if (bottomPanelTitle) bottomPanelTitle->setActive(false);
    activeRoom = {};
    for (auto& button : activeMenuButtons) {
        if (!button) continue;
        engine::GameObject& object = button->gameObject();
        button->setLeaving();
        engine::Tweens::fade(object, 0.0f, kModeSwitchSeconds);
        // The button outlives this call by the length of the tween, and the handle covers the case
        // that it is gone before the tween ends.
        engine::Tweens::size(object, {0, 0}, kModeSwitchSeconds).onComplete([handle = engine::Handle<engine::GameObject>(&object)] {
            if (handle) handle->destroy();
        });
    }
    activeMenuButtons.clear();
    // The furniture mode works on a selected room, so it cannot stay without one. activeRoom is
    // already empty here, so setMenuType leaves the title hidden.
    if (menuTypeName == "interior") setMenuType("manage");
}

void HQ::onButton3dTap(engine::GameObject& button) {
    engine::GameObject* floorObject = button.parent();
    FloorHq* floor = floorObject ? floorObject->getComponent<FloorHq>() : nullptr;
    if (!floor) return;
    // Skips the 13 letters of the prefix, so "addRoomButton2" gives slot 2.
    const int slot = std::atoi(button.name().c_str() + std::string_view("addRoomButton").size());
    for (const auto& room : floor->rooms()) {
        if (!room || room->id != slot || room->kind != "empty") continue;
        setMenuType("manage");
        setBackLabel("MAIN_MENU");
        setHqActiveRoom(&room->gameObject());
        if (panCamera) panCamera->zoomToRoom(room->gameObject(), {0, 0, 0}, 0.3f);
        return;
    }
}

// Modes other than interior and garage put the camera back to its default limits. They also leave
// the back label alone, so a caller that wants it changed calls setBackLabel itself.
void HQ::setMenuType(std::string_view type) {
    menuTypeName = std::string(type);
    for (FloorHq* floor : floors()) floor->showAddRoomButtons(menuTypeName == "build");
    PanCamera* camera = panCamera.get();
    if (menuTypeName == "interior") {
        if (camera && activeRoom) {
            const engine::Vector3 at = activeRoom->transform().position();
            // Keeps the camera close to the room: for a room at x 5, y 3 it may move over x 3 to 7
            // and y 2 to 4.
            camera->setLimits(at.x - 2, at.x + 2, at.y - 1, at.y + 1, -25, -13);
        }
        showTabloButtons(true);
        setBackLabel("HQ");
    } else if (menuTypeName == "garage") {
        if (camera) camera->setLimits(-20, 20, -2, 0, -75, -50);
        setBackLabel("HQ");
    } else if (camera) {
        camera->setLimits();
    }
    // Needs menuTypeName already set, since the groups are compared with it.
    switchModeObjects();
    // The garage's menu and the furniture catalogue stand where the room's title would.
    if (bottomPanelTitle && activeRoom) bottomPanelTitle->setActive(menuTypeName != "garage" && menuTypeName != "interior");
}

void HQ::switchModeObjects() {
    // One object may be listed under several modes. Without this test, a group handled after the
    // current one would hide an object that the current mode has just shown.
    auto listedUnder = [this](const engine::GameObject* object, const std::string& mode) {
        for (const MenuObjects& group : menuObjects) {
            if (group.name != mode) continue;
            for (const auto& item : group.objectItems) {
                if (item.get() == object) return true;
            }
        }
        return false;
    };
    const float d = kModeSwitchSeconds;
    for (const MenuObjects& group : menuObjects) {
        const bool current = group.name == menuTypeName;
        for (const auto& item : group.objectItems) {
            engine::GameObject* object = item.get();
            if (!object) continue;
            if (!current && listedUnder(object, menuTypeName)) continue;
            // Pieces inside a canvas open and close sideways by their x scale; world objects and
            // whole canvases are switched at once.
            const bool isUi = object->getComponent<engine::RectTransform>() && !object->getComponent<engine::Canvas>();
            // On a quick change of mode the earlier closing tween may still be running, and its
            // end would switch off an object that is meant to show again.
            engine::Tweens::kill(*object);
            if (!isUi) {
                object->setActive(current);
            } else if (current) {
                object->transform().setLocalScale({0, 1, 1});
                // The delay is 0.2 + 0.1 = 0.3 s, so the new pieces start to open 0.1 s after the
                // old ones have closed. The object is switched on only when the tween starts.
                engine::Tweens::scale(*object, 1.0f, d)
                    .setDelay(d + 0.1f)
                    .onStart([handle = item] {
                        if (handle) handle->setActive(true);
                    });
            } else if (object->activeSelf()) {
                engine::Tweens::scale(*object, engine::Vector3{0, 1, 1}, d).onComplete([handle = item] {
                    if (handle) handle->setActive(false);
                });
            }
        }
    }
}

void HQ::setBackLabel(std::string_view key) {
    if (backMenuText) backMenuText->setText(Lang::text(key));
}

// --- the screen ---

void HQ::awake() { instance = engine::Handle<HQ>(this); }

void HQ::onDestroy() {
    // If another HQ has registered itself in the meantime, its entry must stay.
    if (instance.get() == this) instance = {};
}

void HQ::start() { startRoutine(startScreen()); }

engine::Routine HQ::startScreen() {
    if (crashTestButton) crashTestButton->setActive(ContentsData::commonParams()["throwErrorFromWatchAd"].b());
    if (!CurrentGame::hasPolitics()) {
        // The politics come first: the board chooses them, the building is set up meanwhile.
        CustomTextureGenerator::generate([] {
            BoardRequest::forPolitics = true;
            SceneTransition::load(SceneNames::kBoard);
        });
        // The routine does not end here: after one frame it carries on with the set-up below.
        co_await engine::WaitForNextFrame{};
    }
    if (waitPanel) {
        waitPanel->setActive(true);
        if (auto* image = waitPanel->getComponent<engine::Image>()) image->setColor(engine::Color::black());
    }
    if (Calendar::showSummaryFlag()) {
        auto closed = std::make_shared<bool>(false);
        // When show returns false no closing call is expected, so the flag is set by hand;
        // otherwise the loop below would wait for ever. The flag is shared, so it lives as long as
        // either the routine or the callback holds it.
        if (!DaySummaryDialog::show([closed] { *closed = true; })) *closed = true;
        while (!*closed) co_await engine::WaitForNextFrame{};
    }
    setBackLabel("MAIN_MENU");
    setMenuType("manage");
    if (bottomPanelTitle) bottomPanelTitle->setActive(false);
    Lang::executeHierarchy(engine::GameObject::find("Canvas"), false);

    if (tabelaMesh) {
        if (auto* board = tabelaMesh->getComponent<engine::MeshRenderer>()) board->material.color = CurrentGame::partyColor();
    }
    if (partyNameText) partyNameText->setText(Lang::text("SIGNBOARD_HEADQUARTERS", {toUpperTR(CurrentGame::partyName())}));
    if (engine::GameObject* signText = frontTransfom ? frontTransfom->findChild("signText") : nullptr) {
        if (auto* world = signText->getComponent<engine::WorldText>()) {
            world->setText(Lang::text("SIGNBOARD_HEADQUARTERS", {toUpperTR(CurrentGame::partyName())}));
        }
    }

    if (garageRoom) garageRoom->initGarage(ContentsData::json()["HQ"]["buildings"]["garaj"]);
    // Must come before the avatar wait, which goes through allRooms; with an empty list that wait
    // would end at once.
    refreshFloors();
    refreshGarage();
    co_await waitForAvatars();
    auto pictures = std::make_shared<bool>(false);
    CustomTextureGenerator::generate([pictures] { *pictures = true; });
    while (!*pictures) co_await engine::WaitForNextFrame{};
    afterPictures();

    // The cut-scene plays when the flag is false and raises it again, so clearing the flag once
    // gives one showing.
    if (Calendar::daysLeft() > 0 && !showStartCutScene) {
        showStartCutScene = true;
        // The start cut-scene: from high above the roof down to the president's room.
        if (panCamera) {
            // The start height follows the building: with three floors it is three floor heights
            // plus 8.
            panCamera->transform().setLocalPosition({0, hq::kFloorHeight * floorCount() + 8.0f, 0});
            if (engine::GameObject* cam = panCamera->cameraObject()) cam->transform().setLocalPosition({0, 0, -95});
            co_await engine::WaitSeconds{0.5f};
        }
    }
    if (panCamera && presidentRoom) panCamera->zoomToRoom(presidentRoom->gameObject(), {0, 0, -10}, 2.0f);
    // Set last, so started() turns true only after the cover is off and any cut-scene pause is
    // over.
    started_ = true;
}

engine::Routine HQ::waitForAvatars() {
    // Real time is used so that a paused or slowed game clock cannot stretch the wait. Begun at 12
    // s, it gives up on the first frame at or after 17 s.
    const float deadline = engine::Time::realtimeSinceStartup() + kAvatarWaitSeconds;
    while (!avatarsReady()) {
        if (engine::Time::realtimeSinceStartup() >= deadline) {
            engine::Log::warning("headquarters: gave up waiting for the avatars after " +
                                 std::to_string(static_cast<int>(kAvatarWaitSeconds)) + " s");
            co_return;
        }
        co_await engine::WaitForNextFrame{};
    }
}

// Rooms and people that no longer exist do not hold up the answer, and a building without people
// is ready at once.
bool HQ::avatarsReady() const {
    for (const auto& room : allRooms) {
        if (!room) continue;
        for (const auto& person : room->people()) {
            if (person && !HqPeople::isReady(*person)) return false;
        }
    }
    return true;
}

void HQ::afterPictures() {
    // The generated flag goes up on the roof and the generated paint on the buses.
    if (frontTransfom) {
        models::FlagLook look{.primary = CurrentGame::partyColor(), .secondary = CurrentGame::partyColor2(),
                              .texture = CurrentGame::partyFlagTexture, .poleHeight = 4.5f, .clothWidth = 2.4f,
                              .clothHeight = 1.6f};
        for (engine::GameObject* child : frontTransfom->children()) {
            if (child->name() == "partyFlag") models::paintFlag(*child, look);
        }
    }
    // The buses were first spawned before the pictures were generated, so they are made again to
    // carry the new paint.
    refreshGarage();
    if (waitPanel) {
        if (auto* image = waitPanel->getComponent<engine::Image>()) image->setColor(engine::Color::black().withAlpha(0.0f));
        waitPanel->setActive(false);
    }
    ElectionRecord::restoreBalcony();
    // The balcony is tested first, so an election that has reached it is not started again
    // although no days are left.
    if (ElectionDay::state() == ElectionStates::BALCONY) {
        Music::playSelectedParty();
        ElectionDay::open();
    } else if (Calendar::daysLeft() <= 0) {
        ElectionDay::start();
    }
}

}  // namespace vorn
