/*
 * Draws the selected city's square from the stored game and turns taps into changes to that game.
 * refresh reads the stored buildings and fills each slot with a model or a build label. A tap
 * enters through addToSlot or selectCityItemAction, which check the day's limit and open a dialog;
 * the dialog's callback then runs the static build, announce or runAction. Those three change only
 * the stored game, so the callbacks call refresh when the square must look different.
 * Map::selectedCity names the city throughout and is read again at each step.
 */
#include "campaign/city/city.h"

#include "campaign/city/city_items_dialog.h"
#include "campaign/city/city_look.h"
#include "campaign/city/news_paper_dialog.h"
#include "campaign/events/event_price.h"
#include "campaign/map/map.h"
#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/score_utils.h"
#include "ui/message_dialog.h"
#include "ui/my_transform_extensions.h"

namespace vorn {
namespace {

using engine::GameObject;

// The bool exists only so that its initializer registers the reset, which empties the static
// handle.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("City", [] { City::instance = {}; });

int limit(const char* key) { return ContentsData::commonParams()[key].i(); }

// Does nothing when there is no current analytics object, so callers needn't check.
void report(std::string_view event, std::string_view building) {
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logCityBuilding(event, building);
}

std::string itemTitle(const std::string& name) {
    return Lang::text(ContentsData::jsonMap()["cityItems"][name]["title"].str());
}

// A stored game can name buildings the content has dropped; this test is what makes their slots
// count as empty.
bool knownItem(const std::string& name) { return ContentsData::jsonMap()["cityItems"].HasField(name); }

// Switches the plot's own mesh and collider, not its children: a building or label placed under
// the slot is unaffected. Either component may be absent.
void setSlotShown(GameObject& slot, bool empty) {
    if (auto* renderer = slot.getComponent<engine::MeshRenderer>()) renderer->setEnabled(empty);
    if (auto* collider = slot.getComponent<engine::BoxCollider>()) collider->setEnabled(empty);
}

// The office model is "office" at level 0, else "office" followed by the level.
std::string officeModelName(int level) { return level == 0 ? "office" : "office" + std::to_string(level); }

}  // namespace

void City::awake() { instance = this; }

void City::start() { refresh(); }

void City::onDestroy() {
    // Only the current holder clears the handle, so a City destroyed after another has awoken
    // doesn't wipe the newer one.
    if (instance.get() == this) instance = {};
}

int City::slotType(const std::string& slotName) {
    // Tested before "Big", so a name holding both counts as 3.
    if (slotName.find("Large") != std::string::npos) return 3;
    if (slotName.find("Big") != std::string::npos) return 2;
    return 1;
}

// Compares addresses, not names, so slots with equal names keep their own index. Gives -1 for an
// object that isn't a slot.
int City::getSlotId(const GameObject& slotObject) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].get() == &slotObject) return static_cast<int>(i);
    }
    return -1;
}

// The first match wins. Entries without a "slotId" are passed over, so they can't claim a slot,
// and an empty slot gives a node that isn't an object, which callers test with isObject().
JsonNode City::getSlotJsonItem(int id) const {
    for (const JsonNode& item : CurrentGame::getCityItems(Map::selectedCity, "")) {
        if (item.HasField("slotId") && item["slotId"].i() == id && knownItem(item["name"].str())) return item;
    }
    return JsonNode();
}

// Rebuilds everything from the stored game, so it can be called after any change. Old children are
// destroyed before new ones are built under the same parent; the other way round would remove the
// new ones too. A city without an office leaves the office root empty.
void City::refresh() {
    if (GameObject* root = officeRoot.get()) {
        MyTransformExtensions::myDestroyChildren(root->transform());
        const JsonNode office = CurrentGame::getCityItems(Map::selectedCity, "office");
        if (office.isObject()) {
            GameObject* model = CityLook::buildModel(*root, office, officeModelName(office["level"].i()));
            model->setTag("interior");
        }
    }
    // With no building list loaded, every stored building would look unknown; this keeps the log
    // from a warning for each. The warning changes nothing: the entry stays stored until build
    // reuses its slot.
    const bool haveContent = ContentsData::jsonMap()["cityItems"].isObject();
    for (const JsonNode& item : CurrentGame::getCityItems(Map::selectedCity, "")) {
        if (haveContent && !knownItem(item["name"].str())) {
            engine::Log::warning("City: " + Map::selectedCity + " has the building \"" + item["name"].str() +
                                 "\" the content no longer has; its slot is shown empty");
        }
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        GameObject* slot = slots[i].get();
        if (!slot) continue;
        MyTransformExtensions::myDestroyChildren(slot->transform());
        const JsonNode item = getSlotJsonItem(static_cast<int>(i));
        setSlotShown(*slot, !item.isObject());
        if (item.isObject()) {
            placeBuilding(*slot, item);
        } else {
            placeBuildLabel(*slot);
        }
    }
}

void City::placeBuilding(GameObject& slot, const JsonNode& item) {
    GameObject* model = CityLook::buildModel(slot, item, item["name"].str());
    model->setTag("interior");
}

void City::placeBuildLabel(GameObject& slot) {
    GameObject* label = CityLook::buildLabel(slot, Lang::text("BUILD"));
    const std::string name = slot.name();
    // A slot's name may end in a JSON pose for its label, read from the first brace to the end.
    // Without one, or when it doesn't parse, the label keeps the pose buildLabel gave it.
    const auto brace = name.find('{');
    if (brace != std::string::npos) {
        const JsonParseResult pose = JsonNode::parse(name.substr(brace));
        if (pose.document) MyTransformExtensions::localFromJson(label->transform(), *pose.document);
    }
}

// The ruling party chooses a building to put up; the others are asked first and then choose one to
// announce in the press. The two paths count against separate daily limits.
void City::addToSlot(GameObject& slotObject) {
    const int type = slotType(slotObject.name());
    const int slotId = getSlotId(slotObject);
    if (slotId < 0) return;
    // The dialog's callback may run after this screen is gone. build is static and still works
    // then; only the refresh is skipped.
    engine::Handle<City> self(this);
    if (CurrentGame::iAmTheRuler()) {
        const int most = limit("maxBuildingsPerDay");
        // With a limit of 2, counts 0 and 1 pass and the third attempt is refused.
        if (CurrentGame::buildingsDoneThisDay() >= most) {
            MessageDialog::show("MAX_BULDINGS_PER_DAY", {most});
            return;
        }
        CityItemsDialog::show(type, [self, slotId](const JsonNode& entry) {
            // Anything but an object means nothing was chosen, so neither the game nor the day's
            // count changes.
            if (!entry.isObject()) return;
            build(entry, slotId);
            if (City* city = self.get()) city->refresh();
        });
        return;
    }
    const int most = limit("maxCityEventsPerDay");
    if (CurrentGame::eventsDoneThisDay() >= most) {
        MessageDialog::show("MAX_CITY_EVENTS_PER_DAY", {most});
        return;
    }
    MessageDialog::ask("MUST_BE_RULER_FOR_BUILD", [type](bool yes) {
        if (!yes) return;
        // No refresh follows: an announcement leaves the city's buildings as they were.
        CityItemsDialog::showNews(type, [](const JsonNode& entry) {
            if (entry.isObject()) announce(entry);
        });
    });
}

// Checks neither the daily limit nor who rules; addToSlot does that, and a direct caller must do
// it itself.
void City::build(const JsonNode& entry, int slotId) {
    const std::string name = entry["name"].str();
    const std::string city = Map::selectedCity;
    report("city_build_kamu", name);
    Calendar::addToSummary(Lang::text("DAY_SUMMARY_BUILD_CITY_BUILDING", {city, itemTitle(name)}));
    ScoreUtils::addData("buildings", EventPrice::scoreValue(entry, "price"));
    // A building the content dropped may still hold the slot in the document.
    for (const JsonNode& stale : CurrentGame::getCityItems(city, "").deepCopy()) {
        // The loop walks a deep copy because this removal changes the stored list.
        if (stale.HasField("slotId") && stale["slotId"].i() == slotId) CurrentGame::removeCityItem(city, stale["name"].str());
    }
    // Copied so that the slot and party written below stay out of the shared content. A name the
    // content lacks still gives an entry with its name, slot and party.
    JsonNode item = ContentsData::jsonMap()["cityItems"][name].deepCopy();
    if (!item.isObject()) item = JsonNode::object();
    item.add("name", name);
    item.add("slotId", slotId);
    item.add("party", CurrentGame::partyShortName());
    CurrentGame::setCityItem(city, item);
    CurrentGame::setBuildingsDoneThisDay(CurrentGame::buildingsDoneThisDay() + 1);
}

void City::announce(const JsonNode& entry) {
    const std::string name = entry["name"].str();
    const std::string city = Map::selectedCity;
    report("city_news_kamu", name);
    Calendar::addToSummary(Lang::text("DAY_SUMMARY_NEWS_CITY_BUILDING", {city, itemTitle(name)}));
    ScoreUtils::addData("buildingNews", EventPrice::scoreValue(entry, "newsPrice"));
    CurrentGame::AddVotes(entry["newsVote"].n(), 100, city);
    CurrentGame::setEventsDoneThisDay(CurrentGame::eventsDoneThisDay() + 1);
    NewsPaperDialog::showBuiding(CurrentGame::partyShortName(), city, itemTitle(name));
}

void City::selectCityItemAction(GameObject& slotObject) {
    const int most = limit("maxCityEventsPerDay");
    if (CurrentGame::eventsDoneThisDay() >= most) {
        MessageDialog::show("MAX_CITY_EVENTS_PER_DAY", {most});
        return;
    }
    std::string name = slotObject.name();
    // Model names carry the level but the stored building doesn't: "office2" becomes "office".
    if (name.rfind("office", 0) == 0) name = "office";
    engine::Handle<City> self(this);
    CityItemsDialog* dialog = CityItemsDialog::showActions(name, [self, name](const JsonNode& action) {
        if (!action.isObject()) return;
        runAction(action, name);
        if (City* city = self.get()) {
            const std::string kind = action["action"].str();
            if (kind == "upgradeBuilding" || kind == "deleteCityBuilding") city->refresh();
        }
    });
    // A refused action is refused before its price is taken, not after.
    if (dialog) {
        // Reads the building again at the moment of choice, so the level compared is the current
        // one. An action no longer on offer is turned down without a message; one that breaks a
        // rule shows its reason.
        dialog->mayChoose = [name](const JsonNode& action) {
            if (!offersAction(action, CurrentGame::getCityItems(Map::selectedCity, name))) return false;
            const std::string key = refusal(action);
            if (!key.empty()) MessageDialog::show(key);
            return key.empty();
        };
    }
}

std::string City::refusal(const JsonNode& action) {
    // Tested first, so a player who is both elsewhere and not ruling is told about the place.
    if (action.isTrue("mustThere") && Map::selectedCity != CurrentGame::city()) return "MUST_THERE_TO_DO_THIS";
    if (action.isTrue("mustRuler") && !CurrentGame::iAmTheRuler()) return "MUST_BE_RULER";
    return "";
}

// Repeats the dialog's checks because it can also be called without one. The daily limit isn't
// among them; selectCityItemAction checks that.
void City::runAction(const JsonNode& action, const std::string& building) {
    const std::string city = Map::selectedCity;
    if (!offersAction(action, CurrentGame::getCityItems(city, building))) {
        engine::Log::warning("City: the upgrade of " + building + " in " + city + " to level " +
                             std::to_string(action["level"].i()) + " is not above its level; refused");
        return;
    }
    if (const std::string key = refusal(action); !key.empty()) {
        MessageDialog::show(key);
        return;
    }
    // Counted only once both checks have passed, so a refused action doesn't use up one of the
    // day's events.
    CurrentGame::setEventsDoneThisDay(CurrentGame::eventsDoneThisDay() + 1);
    const std::string kind = action["action"].str();
    if (kind == "forVote") {
        report("city_action_kamu", building);
        ScoreUtils::addData("buildingActions", EventPrice::scoreValue(action, "price"));
        CurrentGame::AddVotes(action["vote"].n(), 100, city);
    } else if (kind == "upgradeBuilding") {
        report("city_upgrade_kamu", building);
        ScoreUtils::addData("buildingUpgrade", EventPrice::scoreValue(action, "price"));
        JsonNode item = CurrentGame::getCityItems(city, building);
        // Sets the level the action names rather than adding one. No setCityItem follows, so this
        // relies on getCityItems having returned the stored node and not a copy.
        if (item.isObject()) item.add("level", action["level"].i());
    } else if (kind == "deleteCityBuilding") {
        report("city_delete_kamu", building);
        CurrentGame::removeCityItem(city, building);
    }
}

void City::onBackClick() { SceneTransition::load(SceneNames::kMap); }

}  // namespace vorn
