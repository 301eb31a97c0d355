#pragma once
// The national map screen, and what it shares with the city screen, the action dialogs and
// every mini-game: the city the player acts on and the one-retry token of the action in
// progress. Both outlive the map scene.
#include <string>
#include <vector>

#include "base/json_node.h"
#include "campaign/map/map_views.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace vorn {

class OtherPartyVotesItem;

class Map : public engine::Component {
public:
    // The live map screen, or none.
    static inline engine::Handle<Map> instance;
    // Upper-case city key of the game document's map; empty is the national view.
    static inline std::string selectedCity;
    // The running action may still offer its single video retry.
    static inline bool canMiniGameRevive = true;

    // 0 in the national view, else the map document's city "level" minus 1; mini-games pick
    // their level with it.
    static int selectedCityLevel();
    // The map document's "road" number of the selected city (the road-trip scene number).
    static int selectedCityRoad();
    // Analytics reads the city and level of every mini-game event from the selection.
    static void installAnalyticsSource();

    // --- per screen ---
    int tabIndex = 0;
    std::string menuType = "allCities";
    std::string selectedParty;

    engine::Handle<engine::GameObject> mapRoot;  // one child per province, named with its key
    engine::Handle<engine::GameObject> leaderMarker;
    engine::Handle<engine::GameObject> rightPanel;
    engine::Handle<engine::GameObject> partyList;
    std::vector<engine::Handle<engine::GameObject>> tabs;
    engine::Handle<engine::GameObject> nationalButton;
    engine::Handle<engine::GameObject> cityHint;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::GameObject> cameraRig;
    // Opens the poll-history chart; shown with the survey view.
    engine::Handle<engine::GameObject> pollHistoryButton;

    // Selects `city` ("" = national view) and rebuilds the whole screen.
    void refresh(const std::string& city);
    void onTabClick(int index);
    void onNationalButtonClick();
    void onBackClick();
    void onPollHistoryClick();
    void unselectAllPartyVoteItemsBut(OtherPartyVotesItem* item);
    void refreshRightPanel();
    void refreshOtherPartyActions();
    // What a right-panel button does (Part of the map: the actions of "mapMenu").
    void runAction(const JsonNode& entry);

    static JsonNode getChamp(const std::string& city, bool survey) { return MapViews::getChamp(city, survey); }
    static JsonNode getRivalChamp(const std::string& city, bool survey) { return MapViews::getRivalChamp(city, survey); }
    // The context tags the right panel's "needs" are matched against.
    std::vector<std::string> contextTags() const;
    // Whether a "mapMenu" entry's "needs" are all among the tags (an empty list always is; a
    // list that is not of texts never is).
    static bool needsMet(const JsonNode& entry, const std::vector<std::string>& tags);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine startScreen();
    engine::Routine snapTo(engine::Handle<engine::GameObject> container, int index);
    void tintProvinces(InfoTable& info);
    void placeLeader();
    void placeOffices();
    void fillPartyList(const InfoTable& info);
    void setTitle();
    void showTitle(const std::string& text);
    void resetCamera();
};

}  // namespace vorn
