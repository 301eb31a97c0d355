/*
 * Decides what follows once an action is over. Most paths open a finish dialog whose callback
 * either spends the video retry or settles the result through EventSettlement and moves on.
 * Map::canMiniGameRevive links the steps: it is handed to each finish dialog and cleared on a
 * retry, so it must be false before the next dialog opens. Played games leave by loading a scene,
 * while delegated and simulated ones stay and refresh the map or pass the day as the action
 * requires.
 */
#include "campaign/events/event_finish.h"

#include <string>

#include "campaign/events/event_finish_dialog.h"
#include "campaign/events/event_settlement.h"
#include "campaign/map/map.h"
#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "ui/day_summary_dialog.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

// Without a current analytics object the event is dropped and play goes on.
void report(std::string_view event, float value) {
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logMiniGameComplete(event, value);
}

// For Tv this gives "minigame_tv_restart_video".
std::string restartEvent(const EventContract& contract) { return std::string(contract.analytics) + "_restart_video"; }

// The drawn value is captured, so the result settled is the one the player saw. A retry draws
// afresh and opens a new dialog through this same function.
void showVice(CampaignEvent event) {
    const float v = EventSettlement::drawVice(event);
    EventFinishDialog::ask("EVENT_FINISH_RETRY_WITHOUT_DAY_MESSAGE", v, Map::canMiniGameRevive, [event, v](int result) {
        const EventContract& contract = contractOf(event);
        if (result == EventFinishDialog::kRetry) {
            report(std::string(contract.analytics) + "_vice_restart_video", v);
            // Has to precede the recursive call, which reads the flag to decide whether to offer
            // another retry.
            Map::canMiniGameRevive = false;
            showVice(event);
            return;
        }
        EventSettlement::applyVice(event, v);
        // Only the debate passes the day here; for the other events the callback ends with the
        // settlement.
        if (event == CampaignEvent::Tv) EventFinish::passDayAndShowSummary();
    });
}

}  // namespace

// Nothing is settled until the player accepts: a retry leaves the votes alone and plays the game
// again. The callback runs after this function has returned, so it captures the values and takes
// over onRetry.
void EventFinish::played(CampaignEvent event, float s, int level, std::function<void()> onRetry) {
    const EventContract& contract = contractOf(event);
    EventFinishDialog::ask(contract.finishMessage, s, Map::canMiniGameRevive,
                           [event, s, level, onRetry = std::move(onRetry)](int result) {
        const EventContract& contract = contractOf(event);
        if (result == EventFinishDialog::kRetry) {
            report(restartEvent(contract), s);
            Map::canMiniGameRevive = false;
            if (onRetry) onRetry();
            // Goes through playSceneOf rather than contract.scene so that the road gets its
            // number.
            SceneTransition::load(playSceneOf(event));
            return;
        }
        // Settled before the load, so that the return scene starts from the new state.
        EventSettlement::applyPlayed(event, s, level);
        SceneTransition::load(contract.returnScene);
    });
}

void EventFinish::roadStopped(RoadStop why, std::function<void()> carryOn) {
    const bool damaged = why == RoadStop::Damaged;
    const char* message = damaged ? "ROAD_DAMAGE_MESSAGE_REVIVE" : "ROAD_TIME_IS_UP_MESSAGE_REVIVE";
    // A stopped trip has no score; kNoPercent keeps the success area hidden.
    EventFinishDialog::ask(message, EventFinishDialog::kNoPercent, Map::canMiniGameRevive,
                           [damaged, carryOn = std::move(carryOn)](int result) {
                               if (result == EventFinishDialog::kRetry) {
                                   report(damaged ? "minigame_travel_damage_revive_video"
                                                  : "minigame_travel_time_revive_video",
                                          0.0f);
                                   Map::canMiniGameRevive = false;
                                   // Unlike the other retries this loads no scene: the trip goes
                                   // on where it stopped, so carryOn must put right what ended it.
                                   if (carryOn) carryOn();
                                   return;
                               }
                               EventSettlement::applyRoadAbandoned();
                               SceneTransition::load(contractOf(CampaignEvent::Road).returnScene);
                           });
}

void EventFinish::lawPassed(int level) {
    // The law is settled in the message's callback, not when the message appears.
    MessageDialog* dialog = MessageDialog::show("CONGRATS_LAW_PASSED", [level] {
        EventSettlement::applyLawPassed(level);
        SceneTransition::load(contractOf(CampaignEvent::Law).returnScene);
    });
    if (!dialog) return;
    dialog->setTitle("CONGRATS");
    if (CurrentGame::partyLogo) dialog->setTitleImage(CurrentGame::partyLogo);
}

void EventFinish::lawFailed() {
    const EventContract& contract = contractOf(CampaignEvent::Law);
    EventFinishDialog::ask(contract.finishMessage, EventFinishDialog::kNoPercent, Map::canMiniGameRevive, [](int result) {
        const EventContract& contract = contractOf(CampaignEvent::Law);
        if (result == EventFinishDialog::kRetry) {
            report(restartEvent(contract), 0.0f);
            Map::canMiniGameRevive = false;
            // The law's scene name is complete, so it can be loaded straight from the contract.
            SceneTransition::load(contract.scene);
            return;
        }
        EventSettlement::applyLawFailed();
        SceneTransition::load(contract.returnScene);
    });
}

void EventFinish::delegated(CampaignEvent event) {
    // The flight has no finish dialog and no retry: its drawn result is applied at once, the map
    // is refreshed and the day passes.
    if (event == CampaignEvent::Road) {
        EventSettlement::applyPlane(EventSettlement::drawPlane());
        refreshMap();
        passDayAndShowSummary();
        return;
    }
    showVice(event);
}

// Skips the finish dialog, so a simulated result is final. Rally and penalty only refresh the map,
// the road also passes the day, and Tv, Law and Board pass the day without a refresh.
void EventFinish::simulated(CampaignEvent event, float s) {
    EventSettlement::applySimulated(event, s);
    switch (event) {
        case CampaignEvent::Meeting:
        case CampaignEvent::Penalty:
            refreshMap();
            break;
        case CampaignEvent::Road:
            refreshMap();
            passDayAndShowSummary();
            break;
        default:
            passDayAndShowSummary();
            break;
    }
}

void EventFinish::refreshMap() {
    // The instance handle is empty when no map is live, and then there is nothing to refresh.
    if (Map* map = Map::instance.get()) map->refresh(Map::selectedCity);
}

void EventFinish::passDayAndShowSummary() {
    // The day moves on first, so the summary opens with the calendar already advanced.
    Calendar::passDay();
    DaySummaryDialog::show(nullptr);
}

}  // namespace vorn
