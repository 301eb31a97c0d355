#pragma once
// The headquarters screen controller: builds the floors and the convoy from the game
// document, switches the menu modes, keeps the selected room and its menu, and launches the
// actions that start from the headquarters. Registered as the class-wide `instance` while the
// screen lives.
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "hq/camera/pan_camera.h"

namespace vorn {

class FloorHq;
class FoldableMenu;
class InteriorMenu;
class GarageMenu;
class RoomHq;
class RoomHqMenuButton;

struct MenuObjects {
    std::string name;
    std::vector<engine::Handle<engine::GameObject>> objectItems;
};

class HQ : public engine::Component, public PanCameraHost {
public:
    static engine::Handle<HQ> instance;
    static bool showStartCutScene;
    // How long the screen waits for the avatars to finish before it shows the building anyway.
    static constexpr float kAvatarWaitSeconds = 5.0f;
    static constexpr float kModeSwitchSeconds = 0.2f;

    HQ() = default;
    HQ(const HQ&) = delete;

    engine::Handle<engine::GameObject> floorsRoot;
    engine::Handle<engine::GameObject> frontTransfom;
    engine::Handle<engine::GameObject> waitPanel;
    engine::Handle<engine::GameObject> manageMenuPanel;
    engine::Handle<engine::GameObject> bottomPanelRoot;
    engine::Handle<engine::GameObject> bottomPanelTitle;
    engine::Handle<engine::Text> backMenuText;
    std::vector<engine::Handle<RoomHqMenuButton>> activeMenuButtons;
    engine::Handle<RoomHq> garageRoom;
    engine::Handle<RoomHq> activeRoom;
    std::string menuTypeName = "main";
    std::vector<MenuObjects> menuObjects;
    std::vector<engine::Handle<RoomHq>> allRooms;
    engine::Handle<FoldableMenu> foldableMenu;
    engine::Handle<GarageMenu> garageMenu;
    engine::Handle<engine::GameObject> busRoot;
    engine::Handle<engine::GameObject> policeRoot;
    engine::Handle<engine::GameObject> guardsRoot;
    engine::Handle<engine::GameObject> tabelaMesh;
    engine::Handle<engine::Text> partyNameText;
    engine::Handle<RoomHq> presidentRoom;
    engine::Handle<engine::GameObject> crashTestButton;
    engine::Handle<engine::GameObject> balconyNode;
    engine::Handle<engine::GameObject> crowdNode;
    std::vector<std::string> bolconyGuys;
    int balconyGuysCounter = 0;
    bool balconyGuysDone = false;
    engine::Handle<PanCamera> panCamera;
    engine::Handle<InteriorMenu> interiorMenu;

    // --- the convoy ---
    static int busCount();
    static int policeCount();
    static int guardsCount();
    static void usePolice();
    static float busEngineEffect();
    static float busMusicSystemEffect();
    void refreshGarage();

    // --- the building ---
    void refreshFloors();
    std::vector<FloorHq*> floors() const;
    int floorCount() const;

    // --- selection and modes ---
    void setHqActiveRoom(engine::GameObject* hitObject) override;
    void clearActiveRoomMenu() override;
    void setActiveRoomMenu();
    void setMenuType(std::string_view menuType);
    const std::string& menuType() const override { return menuTypeName; }
    engine::GameObject* activeRoomObject() const override;
    engine::GameObject* garageRoomObject() const override;
    bool placingInterior() const override;
    // An empty slot's add-room button: back to managing, with that slot selected.
    void onButton3dTap(engine::GameObject& button) override;
    void showTabloButtons(bool state);

    // --- the selected room's furniture ---
    void addItemToRoomHq(const JsonNode& catjson, const JsonNode& itemJson);
    // False when nothing was removed (no room selected, no such entry, the last founder's
    // portrait).
    bool removeItemFromRoomHq(std::string_view slotName, const JsonNode& itemJson);
    static bool needTamorak(std::string_view var, const JsonNode& slotJson);
    // Out of the furniture mode: the portraits tidied, the catalogue closed, the room let go.
    void leaveInterior();

    // --- after an election ---
    void prepareBalcony();

    // --- buttons ---
    void onBackClick();
    void onSettingClick();
    void onLeaderboardClick();
    void onBuildGameToggleButton();
    void onAddFloorClick();
    void onLawClick();
    void onTvClick();
    void onNationalRelationsClick() {}
    void onPoliticsClick();
    void onFinanceClick();
    void onWatchAdClick();
    void onCrashTestClick();
    void onMapClick();
    void onInviteClick();

    // The room menu's floor button: ask, check the limit, take the price, add the floor.
    void askAddFloor(int price);
    // The highest floor count the content allows.
    static int maxFloorCount();
    // The screen start has finished (the building stands and the cover is gone).
    bool started() const { return started_; }
    // Until every person in the building is ready, at most `kAvatarWaitSeconds` of real time;
    // then it goes on with a warning, so a person that never comes cannot hold the screen.
    engine::Routine waitForAvatars();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine startScreen();
    bool avatarsReady() const;
    engine::Routine crowd();
    void afterPictures();
    void switchModeObjects();
    void setBackLabel(std::string_view key);
    void placeBalconyPerson(engine::GameObject& person, int k);
    bool started_ = false;
};

}  // namespace vorn
