/*
 * Takes an action from its question to its outcome. ask fixes the price, opens the event dialog
 * and passes the reply to answer, which charges and counts the action and then takes one of three
 * ways: load the play scene, settle a delegated result or settle a simulated one. The dialog's
 * success value doubles as the selector: kPlay and kDelegated are markers, and any other value is
 * the simulated percentage itself.
 */
#include "campaign/events/event_start.h"

#include <string>

#include "campaign/events/event_dialog.h"
#include "campaign/events/event_finish.h"
#include "campaign/events/event_price.h"
#include "campaign/map/map.h"
#include "core/scene_transition.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

const char* questionOf(CampaignEvent event) {
    switch (event) {
        case CampaignEvent::Meeting: return "MEETING_EVENT_MESSAGE";
        case CampaignEvent::Penalty: return "PENALTY_EVENT_MESSAGE";
        case CampaignEvent::Road: return "GOTO_CITY_MESSAGE";
        case CampaignEvent::Tv: return "TV_EVENT_MESSAGE";
        case CampaignEvent::Law: return "LAW_EVENT_MESSAGE";
        case CampaignEvent::Board: return "";
    }
    return "";
}

// Runs before the ways part, so a rally or penalty counts towards the day's mini-games whether it
// is played, delegated or simulated.
void chargeCityEvent(const JsonNode& price) {
    EventPrice::pay(price);
    CurrentGame::setMiniGamesPlayedThisDay(CurrentGame::miniGamesPlayedThisDay() + 1);
}

}  // namespace

JsonNode EventStart::priceOf(CampaignEvent event, const JsonNode& priced) {
    if (event == CampaignEvent::Meeting || event == CampaignEvent::Penalty) {
        return ContentsData::jsonMap()["miniGames"][contractOf(event).contentKey];
    }
    if (event == CampaignEvent::Road) return priced;
    // The empty node is never charged, because answer pays just for the rally, the penalty and the
    // road.
    return JsonNode();
}

void EventStart::ask(CampaignEvent event, const JsonNode& priced) {
    const JsonNode charged = priceOf(event, priced);
    const bool cityBound = event == CampaignEvent::Meeting || event == CampaignEvent::Penalty || event == CampaignEvent::Road;
    LangArgs args;
    if (cityBound) args.emplace_back(Map::selectedCity);
    // The price node is captured by value, as the answer comes after this call has returned.
    EventDialog::ask(
        questionOf(event), contractOf(event).name,
        [event, charged](bool result, float success) { answer(event, charged, result, success); }, args);
}

void EventStart::answer(CampaignEvent event, const JsonNode& price, bool result, float success) {
    // A cancelled dialog leaves before anything is charged, counted or loaded.
    if (!result) return;
    const bool play = success == EventDialog::kPlay;
    const bool delegated = success == EventDialog::kDelegated;
    switch (event) {
        case CampaignEvent::Meeting:
        case CampaignEvent::Penalty:
            chargeCityEvent(price);
            break;
        case CampaignEvent::Road:
            // The flight is paid for with the video.
            if (!delegated) EventPrice::pay(price);
            // The day passes before the driving scene loads; the flag makes Map::startScreen show
            // the day summary when the map next opens.
            if (play) {
                CurrentGame::nextDay();
                Calendar::setShowSummaryFlag(true);
            }
            break;
        case CampaignEvent::Law:
            if (play) {
                // The law asks a second question, and its day is recorded only on yes, so
                // declining leaves the last law day as it was. The return below keeps the common
                // play branch from loading the scene before that answer.
                MessageDialog::ask("START_COUNCIL_MESSAGE", [](bool yes) {
                    if (!yes) return;
                    Calendar::setLastLawDay(Calendar::daysLeft());
                    SceneTransition::load(playSceneOf(CampaignEvent::Law));
                });
                return;
            }
            break;
        case CampaignEvent::Tv:
        case CampaignEvent::Board:
            break;
    }
    if (play) {
        SceneTransition::load(playSceneOf(event));
    } else if (delegated) {
        EventFinish::delegated(event);
    } else {
        EventFinish::simulated(event, success);
    }
}

}  // namespace vorn
