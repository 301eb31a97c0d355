// The right panel's actions: surveys, the city-event chooser, the party office, travel and
// the city screen, each behind its daily limit and its price.
#include "campaign/events/event_price.h"
#include "campaign/events/event_start.h"
#include "campaign/map/city_events_dialog.h"
#include "campaign/map/map.h"
#include "campaign/map/survey_dialog.h"
#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/score_utils.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

// Without a current analytics object the event is dropped, so the action itself goes on the same
// way.
void report(std::string_view event) {
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logSimpleEvent(event);
}

int limit(const char* key) { return ContentsData::commonParams()[key].i(); }

// An empty city means the nationwide survey, which changes the question, the reported event and
// the view refreshed afterwards.
void survey(const JsonNode& entry, const std::string& city) {
    const bool national = city.empty();
    // A handle rather than a pointer, because the answers arrive after this function has returned
    // and the screen may be gone by then; it is tested before the refresh.
    engine::Handle<Map> map = Map::instance;
    // Runs only after a yes. The price is checked at that moment, so a failed check leaves nothing
    // reported, paid or shown.
    auto run = [entry, city, national, map] {
        if (!EventPrice::check(entry)) return;
        report(national ? "anket_tr" : "anket");
        EventPrice::pay(entry);
        SurveyDialog::show(city, [city, national, map] {
            if (national && !Map::selectedCity.empty()) SceneTransition::load(SceneNames::kHQ);
            if (Map* screen = map.get()) screen->refresh(national ? std::string() : city);
        });
    };
    if (national) {
        MessageDialog::ask("ALL_SURVEY_MESSAGE", [run](bool yes) {
            if (yes) run();
        });
    } else {
        MessageDialog::ask("SURVEY_MESSAGE", [run](bool yes) {
            if (yes) run();
        }, {city});
    }
}

// The daily limit is tested before the chooser opens: with a limit of 3, counts 0 to 2 open it and
// 3 shows the message.
void cityEvents() {
    const int most = limit("maxMiniGamesPerDay");
    if (CurrentGame::miniGamesPlayedThisDay() >= most) {
        MessageDialog::show("MAX_MINI_GAMES_PER_DAY", {most});
        return;
    }
    // A choice that is not an object ends here without starting anything. Any name other than
    // "penalty" starts the meeting.
    CityEventsDialog::show([](const JsonNode& choice) {
        if (!choice.isObject()) return;
        const std::string name = choice["name"].str();
        const CampaignEvent event = name == "penalty" ? CampaignEvent::Penalty : CampaignEvent::Meeting;
        if (!EventPrice::check(EventStart::priceOf(event, JsonNode()))) return;
        EventStart::ask(event);
    });
}

// Both refusals, the daily limit and the price, come before the first change, so a refused office
// leaves the game as it was.
void addPartyOffice(const JsonNode& entry, Map& map) {
    const int most = limit("maxBuildingsPerDay");
    if (CurrentGame::buildingsDoneThisDay() >= most) {
        MessageDialog::show("MAX_BULDINGS_PER_DAY", {most});
        return;
    }
    if (!EventPrice::check(entry)) return;
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logBuildCityHQ();
    EventPrice::pay(entry);
    ScoreUtils::addData("buildings", EventPrice::scoreValue(entry));
    Calendar::addToSummary(Lang::text("DAY_SUMMARY_BUILD_CITY_HQ", {Map::selectedCity}));
    // The office is a deep copy of the shared template, so what later happens to this city's item
    // does not reach the template.
    CurrentGame::setCityItem(Map::selectedCity, ContentsData::jsonMap()["cityItems"]["office"].deepCopy());
    CurrentGame::setBuildingsDoneThisDay(CurrentGame::buildingsDoneThisDay() + 1);
    // Comes last so that the screen is rebuilt from the new office and the raised count.
    map.refresh(Map::selectedCity);
}

}  // namespace

// Dispatches on the entry's "action" text; an unknown one does nothing. The city survey passes the
// selection on, and an empty selection would make it the nationwide one.
void Map::runAction(const JsonNode& entry) {
    const std::string action = entry["action"].str();
    if (action == "allSurvey") {
        survey(entry, "");
    } else if (action == "survey") {
        survey(entry, selectedCity);
    } else if (action == "showCity") {
        SceneTransition::load(SceneNames::kCity);
    } else if (action == "cityEvents") {
        cityEvents();
    } else if (action == "addPartyOffice") {
        addPartyOffice(entry, *this);
    } else if (action == "gotoCity") {
        if (EventPrice::check(entry)) EventStart::ask(CampaignEvent::Road, entry);
    }
}

}  // namespace vorn
