#pragma once
// The customisation screen ("Customize"): the player makes the leader (gender, body, colours,
// clothes) and the party (name, short name, emblem and colours), or takes a real leader or a
// real party from the content; with a running game it changes the look of the game's leader.
// One screen, several menus (`menuType`), each showing its own panels and buttons.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/world_text.h"
#include "engine/ui/text.h"
#include "party/menu/real_items_owner.h"

namespace vorn {


class PartyCreator;
class PartyFlag;

class Customize : public engine::Component, public RealItemsOwner {
public:
    static void registerScene();
    static engine::Handle<Customize> instance;

    engine::Handle<engine::Camera> mainCam;
    engine::Handle<engine::GameObject> classContents;
    engine::Handle<engine::GameObject> categoryContents;
    engine::Handle<engine::GameObject> detailContents;
    engine::Handle<engine::GameObject> detailSliderContents;
    engine::Handle<engine::RectTransform> propertiesPanelInside;
    int classId = 0;
    std::string categoryId;
    int detailId = -1;
    engine::Handle<engine::InputField> inputLeaderName;
    std::string tempLeaderTag;
    engine::Handle<engine::GameObject> categoryPartyContents;
    engine::Handle<engine::GameObject> detailPartyContents;
    int categoryPartyId = 0;
    int detailPartyId = -1;
    engine::Handle<PartyCreator> partyCreator;
    std::vector<engine::Handle<engine::GameObject>> genderButtons;
    engine::Handle<engine::GameObject> realLeaderContents;
    engine::Handle<engine::WorldText> bgrText;
    engine::Handle<engine::Text> selectTitleText;
    int selectedRealPartyId = 0;
    engine::Handle<engine::GameObject> realPartyContents;
    engine::Handle<engine::Button> saveStartRealLeaderButton;
    engine::Handle<engine::Button> continueGameButton;
    engine::Vector3 bodyCamPos{-0.5f, 1, -6};
    float mouseX = 0;
    std::string menuType = "customLeader";
    std::map<std::string, std::vector<engine::Handle<engine::GameObject>>> menuObjects;
    engine::Handle<engine::GameObject> buyLeaderButton;
    std::string continueLeaderTag;
    std::vector<engine::Handle<engine::GameObject>> colorSelectors;
    engine::Handle<engine::GameObject> leaderStage;
    engine::Handle<engine::GameObject> leaderPlatform;
    engine::Handle<engine::GameObject> classBar;
    engine::Handle<engine::GameObject> colorStrips;
    engine::Handle<engine::Text> realPartyTitle;
    engine::Handle<engine::GameObject> saveStartRealPartyButton;
    engine::Handle<PartyFlag> partyFlag;

    void selectMenuType(std::string_view _type);
    void prepareLeaderEdit(int _classId);
    void prepareCategoryItems(int _classId);
    void prepareDetailItems(std::string_view _catId, bool _snapTo);
    void prepareColorTableItems(int _detailId, std::string_view _colorTableName, bool _snapTo);
    void selectColorTableItems(int _id, engine::GameObject* _colorSelectorRect);
    void hideColorTableItems();
    void prepareRealLeaderItems();
    void prepareRealPartyItems(int _selectedPartyId, bool _snapTo) override;
    void prepareCustomPartyCategoryItems(int _catId);
    void prepareCustomPartyDetailItems(int _catId, bool _snapTo);
    void setRealLeaderLock() override;
    bool checkLeaderName();
    bool checkPartyName();

    void onGenderClick(int _id);
    void onLeaderNameEndEdit();
    void onSaveLeaderButtonClick();
    void onRealLeadersButtonClick();
    void onRealPartiesButtonClick();
    void onBackToCustomLeaderButtonClick();
    void onBackToCustomPartyButtonClick();
    void onBuyRealLeaderClick();
    void onSaveAndStartRealLeaderClick();
    void onSaveAndStartRealPartyClick();
    void onSaveAndStartCustomPartyClick();
    void onContinueGameButton();
    void onBackButtonClick();

    // What the real-leader and real-party lines ask of the screen.
    PartyFlag* customizeFlag() override;
    void setBackgroundText(std::string_view text) override;
    void respawnLeader() override;

    // Wears the item and stores it with its colour tables at 0.
    void wearItem(const JsonNode& category, const std::string& categoryKey, const JsonNode& item);
    void onWardrobeItemClick(const JsonNode& category, const std::string& categoryKey, const JsonNode& item);
    void onColorClick(const std::string& categoryKey, const std::string& table, int index, bool itemColor);
    void onSliderChange(const std::string& categoryKey, const JsonNode& item, float value);
    void onCustomPartyItemClick(int catId, int index);

    // The leader tag the leader menus show now.
    std::string shownLeaderTag() const;
    // The stored index of a custom party's appearance slot; its default (with a warning)
    // for an index its list does not have.
    static int storedPartySlot(const JsonNode& entry);

protected:
    void start() override;
    void update() override;

private:
    engine::Routine switchMenu(std::string type);
    void showMenuObjects(const std::string& type);
    void spawnLeader(bool openEditor);
    void moveCamera(engine::Vector3 to, float seconds);
    void clearChildren(engine::GameObject* parent);
    JsonNode leaderEntry(const std::string& tag) const;
    JsonNode shownCategory(std::string_view key) const;
    void markDetails(engine::GameObject* list, int index);
    void showLeaderName();
    void startRealParty(const JsonNode& party);
    void dropFlag(std::string_view source);
    void hideFlag();

    bool dragging_ = false;
    engine::RoutineHandle menuRoutine_;
};

}  // namespace vorn
