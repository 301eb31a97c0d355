/*
 * Runs the map screen from two pieces of state, the selected city (empty means the whole country)
 * and the chosen tab. start runs startScreen, which opens the current tab; onTabClick then calls
 * refresh, which redraws title, provinces, leader, offices, party list and right panel from that
 * state. The rivals tab adds a selected party, whose tint replaces the normal one. selectedCity is
 * also read by the code that asks for and settles events, so changing it here changes which city
 * they apply to.
 */
#include "campaign/map/map.h"

#include <algorithm>
#include <cmath>

#include "campaign/map/city_map_layout.h"
#include "campaign/text_fit.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/map_menu_button.h"
#include "campaign/map/party_votes_item.h"
#include "campaign/map/poll_history_dialog.h"
#include "core/scene_transition.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "models/flag.h"
#include "party/avatar/leader.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/day_summary_dialog.h"
#include "ui/theme.h"

namespace vorn {
namespace {

// Seconds a province takes to change colour, and the height to which the selected one rises.
constexpr float kTint = 1.0f;
constexpr float kLift = 0.5f;

// A missing map root gives an empty list, so the loops over the provinces simply do nothing.
std::vector<engine::GameObject*> provinces(engine::GameObject* root) {
    return root ? root->children() : std::vector<engine::GameObject*>{};
}

}  // namespace

void Map::awake() { instance = this; }

void Map::onDestroy() {
    // Clears the entry only while it is still this map, so a newer map that has already registered
    // itself is kept.
    if (instance.get() == this) instance = {};
}

void Map::start() { startRoutine(startScreen()); }

engine::Routine Map::startScreen() {
    // On the balcony stage or with no days left the map is not shown: the routine ends here before
    // anything is built.
    if (ElectionDay::state() == ElectionStates::BALCONY || Calendar::daysLeft() <= 0) {
        SceneTransition::load(SceneNames::kHQ);
        co_return;
    }
    if (engine::GameObject* marker = leaderMarker.get()) {
        if (engine::GameObject* stand = marker->findChild("leaderStand")) Leader::spawn(stand);
    }
    Lang::executeHierarchy(engine::GameObject::find("Canvas", true), false);
    // Reopening the remembered tab draws the whole screen, so no separate first refresh is needed.
    onTabClick(tabIndex);
    if (Calendar::showSummaryFlag()) {
        bool closed = false;
        DaySummaryDialog::show([&closed] { closed = true; });
        // The wait keeps the routine and its local flag alive until the dialog's callback has
        // written to that flag.
        co_await engine::WaitUntil{[&closed] { return closed; }};
    }
}

void Map::refresh(const std::string& city) {
    selectedCity = city;
    const bool national = city.empty();
    menuType = national ? "allCities" : "city";
    if (engine::GameObject* button = nationalButton.get()) {
        // The button and the city hint move in opposite directions: 200 and 0 for the whole
        // country, 0 and 200 for a city.
        engine::Tweens::anchoredMoveY(*button, national ? 200.0f : 0.0f, 0.3f);
    }
    if (engine::GameObject* hint = cityHint.get()) engine::Tweens::anchoredMoveY(*hint, national ? 0.0f : 200.0f, 0.3f);
    setTitle();

    // Filled while the provinces are tinted and read by the party list, so tintProvinces has to
    // run before fillPartyList.
    InfoTable info;
    tintProvinces(info);
    placeLeader();
    placeOffices();
    fillPartyList(info);
    if (engine::GameObject* list = partyList.get()) startRoutine(snapTo(list, 0));
    if (engine::GameObject* button = pollHistoryButton.get()) button->setActive(tabIndex == static_cast<int>(MapView::Survey));
    refreshRightPanel();
}

void Map::showTitle(const std::string& text) {
    if (engine::Text* title = titleText.get()) setFittedText(*title, text, Theme::FontSize::title);
}

void Map::setTitle() {
    const bool national = selectedCity.empty();
    const int surveyDay = national ? CurrentGame::getSurveyDay() : CurrentGame::getSurveyDay(selectedCity);
    // Survey days are stored as days left, which count down: a survey taken with 30 days left is 3
    // days old when 27 remain. A difference below 1 gets the title for today.
    const int since = surveyDay - Calendar::daysLeft();
    const std::string place = national ? Lang::text("TURKEY_ALL_CITIES_SURVEY_TITLE") : selectedCity;
    showTitle(since < 1 ? Lang::text("MAP_SURVEY_TODAY_TITLE", {place})
                        : Lang::text("MAP_SURVEY_PREVIOUS_DAYS_TITLE", {place, since}));
}

void Map::tintProvinces(InfoTable& info) {
    const auto view = static_cast<MapView>(tabIndex);
    for (engine::GameObject* node : provinces(mapRoot.get())) {
        const std::string key = node->name();
        const auto colour = MapViews::tint(view, key, selectedCity, &info);
        // Without a colour the province is skipped whole, so its height stays as it is too.
        if (!colour) continue;
        engine::Tweens::color(*node, *colour, kTint);
        engine::Tweens::localMoveY(*node, key == selectedCity ? kLift : 0.0f, 0.5f);
    }
}

// The marker becomes a child of the province, so it rises and sinks with it. If the current city
// has no node on the map, the marker is hidden, and a later call shows it again.
void Map::placeLeader() {
    engine::GameObject* marker = leaderMarker.get();
    engine::GameObject* root = mapRoot.get();
    if (!marker || !root) return;
    engine::GameObject* node = root->findChild(CurrentGame::city());
    if (!node) {
        marker->setActive(false);
        return;
    }
    marker->setActive(true);
    marker->setParent(node, false);
    marker->transform().setLocalPosition(CityMapLayout::leaderOffset(*node));
}

void Map::placeOffices() {
    engine::GameObject* root = mapRoot.get();
    if (!root) return;
    for (engine::GameObject* node : provinces(root)) {
        const JsonNode office = CurrentGame::getCityItems(node->name(), "office");
        // The first child of a province node is the slot for its office flag; a node without
        // children is passed over.
        engine::GameObject* slot = node->children().empty() ? nullptr : node->children().front();
        if (!slot) continue;
        // Has to be read before the old flag is destroyed, because it decides whether the new one
        // drops in or just stands there.
        const bool held = !slot->children().empty();
        if (!office.isObject()) {
            for (engine::GameObject* old : slot->children()) old->destroy();
            continue;
        }
        for (engine::GameObject* old : slot->children()) old->destroy();
        models::FlagLook look;
        // A light cloth with the party's band stands out on a province in the party's colour.
        look.primary = engine::Color::white();
        look.secondary = CurrentGame::partyColor();
        engine::GameObject* marker = models::buildFlag(slot, look);
        marker->setName("officeMarker");
        // Each office level adds a fifth of the base size: level 0 gives 0.45 and level 5 gives
        // 0.9.
        const float scale = CityMapLayout::kMarkerScale * (1.0f + static_cast<float>(office["level"].i()) / 5.0f);
        marker->transform().setLocalScale({scale, scale, scale});
        // Only an office that had no flag yet falls into place. The random delay of up to 0.3
        // seconds keeps several new flags from landing together.
        if (!held) {
            marker->transform().setLocalPosition({0, CityMapLayout::kDropHeight, 0});
            engine::Tweens::localMoveY(*marker, 0.0f, 1.0f)
                .setEase(engine::Ease::OutBounce)
                .setDelay(engine::Random::range(0.0f, 0.3f));
        }
    }
}

void Map::fillPartyList(const InfoTable& info) {
    engine::GameObject* list = partyList.get();
    if (!list) return;
    // The old rows are removed at once, so the new ones do not share the layout with them and
    // snapTo does not count them.
    for (engine::GameObject* child : list->children()) child->destroyImmediate();
    const auto view = static_cast<MapView>(tabIndex);
    // These two views list the sums gathered during tinting; the others are built from the survey.
    if (view == MapView::Buildings || view == MapView::Events) {
        for (const auto& [title, amount] : info.lines()) {
            CityMapInfoItem::create(*list)->init(title, Lang::text("SUM") + ": " + std::to_string(std::lround(amount)));
        }
        return;
    }
    const JsonNode survey = CurrentGame::getVotes(selectedCity, true);
    if (view == MapView::Rivals) {
        OtherPartyVotesItem* first = nullptr;
        for (const std::string& party : survey.keys()) {
            // The player's own party is left out of the rivals, and the first remaining one is
            // selected so that the provinces take its tint straight away.
            if (party == CurrentGame::partyShortName()) continue;
            OtherPartyVotesItem* item = OtherPartyVotesItem::create(*list);
            item->init(party, true);
            if (!first) first = item;
        }
        if (first) unselectAllPartyVoteItemsBut(first);
        return;
    }
    for (const std::string& party : survey.keys()) {
        PartyVotesItem::create(*list)->init(party, survey[party].n(), false);
    }
}

engine::Routine Map::snapTo(engine::Handle<engine::GameObject> container, int index) {
    // Waits for the end of the frame so that the layout can size the new rows. The list is held by
    // handle and checked again afterwards, since it may be gone by then.
    co_await engine::WaitForEndOfFrame{};
    engine::GameObject* list = container.get();
    if (!list || static_cast<int>(list->children().size()) <= index) co_return;
    // The child's left edge in the row, as the row's layout places it.
    float left = 0.0f;
    if (auto* row = list->getComponent<engine::HorizontalLayoutGroup>()) {
        left = row->padding.left;
        const auto children = list->children();
        for (int i = 0; i < index; ++i) {
            left += engine::UiFactory::rect(*children[static_cast<std::size_t>(i)]).size().x + row->spacing;
        }
    }
    // Shifts the row so that the chosen child starts 5 units from the left. With padding 10,
    // spacing 20 and children 100 wide, index 2 begins at 10 + 120 + 120 = 250 and the row moves
    // to −245.
    engine::UiFactory::rect(*list).setAnchoredPosition({-left + 5.0f, 0.0f});
}

void Map::onTabClick(int index) {
    // Stops the running animations first, so that earlier ones do not compete with those started
    // below.
    engine::TweenManager::instance().killAll(false);
    tabIndex = index;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::GameObject* tab = tabs[i].get();
        if (!tab || tab->children().empty()) continue;
        engine::GameObject* face = tab->children().front();
        const bool chosen = static_cast<int>(i) == index;
        engine::Tweens::size(*face, {200, chosen ? 80.0f : 60.0f}, 0.3f);
        engine::Tweens::color(*face, chosen ? Theme::tabSelected : Theme::tabIdle, 0.3f);
        if (!face->children().empty()) {
            engine::Tweens::color(*face->children().front(), chosen ? Theme::tabSelectedLabel : Theme::tabIdleLabel, 0.3f);
        }
    }
    if (static_cast<MapView>(index) == MapView::Rivals) {
        refresh("");
        resetCamera();
        // Must follow refresh, which writes the survey title. Selecting a rival sets this title as
        // well, but that does not happen when the list has no rival.
        showTitle(Lang::text("OTHER_PARTY_MEETING_TITLE"));
        return;
    }
    // The party choice belongs to the rivals tab, so leaving that tab drops it while the selected
    // city is kept.
    selectedParty.clear();
    refresh(selectedCity);
}

// Brings the rig back to its origin and the camera to its distance of 60; the two are separate
// objects, so both have to be moved.
void Map::resetCamera() {
    engine::GameObject* rig = cameraRig.get();
    if (!rig) return;
    engine::Tweens::localMove(*rig, {0, 0, 0}, 0.3f);
    if (MapCamera* controller = rig->getComponent<MapCamera>()) {
        if (engine::Camera* view = controller->cam.get()) engine::Tweens::localMove(view->gameObject(), {0, 0, -60}, 0.3f);
    }
}

void Map::onNationalButtonClick() {
    refresh("");
    resetCamera();
}

void Map::onBackClick() { SceneTransition::load(SceneNames::kHQ); }

void Map::onPollHistoryClick() { PollHistoryDialog::show(selectedCity); }

// Passing null deselects every row and clears the party. The provinces are retinted after the name
// is stored, because the tint is looked up by it.
void Map::unselectAllPartyVoteItemsBut(OtherPartyVotesItem* item) {
    if (engine::GameObject* list = partyList.get()) {
        for (engine::GameObject* child : list->children()) {
            if (auto* other = child->getComponent<OtherPartyVotesItem>()) other->setSelected(other == item);
        }
    }
    selectedParty = item ? item->partyName : std::string();
    refreshOtherPartyActions();
}

void Map::refreshOtherPartyActions() {
    showTitle(Lang::text("OTHER_PARTY_MEETING_TITLE"));
    for (engine::GameObject* node : provinces(mapRoot.get())) {
        engine::Tweens::color(*node, MapViews::rivalTint(node->name(), selectedParty), 0.5f);
        // No city is selected in this view, so each province goes back to ground level.
        engine::Tweens::localMoveY(*node, 0.0f, 0.5f);
    }
}

// Describes the present selection in words for needsMet. A selected city where the leader stands
// and the party has an office gives "city", "here" and "office"; with no city selected there is no
// office tag at all.
std::vector<std::string> Map::contextTags() const {
    std::vector<std::string> tags{menuType, CurrentGame::city() == selectedCity ? "here" : "far"};
    if (!selectedCity.empty()) {
        tags.emplace_back(CurrentGame::getCityItems(selectedCity, "office").isObject() ? "office" : "noOffice");
    }
    return tags;
}

// An entry is shown when every word in its "needs" is among the tags: "city" with "noOffice" fits
// a selected city without an office. No "needs" means it is shown in every case, while a "needs"
// that is not a list of strings hides it.
bool Map::needsMet(const JsonNode& entry, const std::vector<std::string>& tags) {
    if (!entry.HasField("needs")) return true;
    const JsonNode needs = entry["needs"];
    if (!needs.isArray()) return false;
    for (const JsonNode& need : needs) {
        if (!need.isString()) return false;
        if (std::find(tags.begin(), tags.end(), need.str()) == tags.end()) return false;
    }
    return true;
}

void Map::refreshRightPanel() {
    engine::GameObject* panel = rightPanel.get();
    if (!panel) return;
    // The panel is rebuilt from nothing on each refresh, because another city or a new office
    // changes which entries fit.
    for (engine::GameObject* child : panel->children()) child->destroyImmediate();
    const std::vector<std::string> tags = contextTags();
    for (const JsonNode& entry : CityMapLayout::menuEntries()) {
        if (needsMet(entry, tags)) MapMenuButton::create(*panel)->init(entry);
    }
}

}  // namespace vorn
