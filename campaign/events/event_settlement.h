#pragma once
// How an accepted result becomes votes, a day-summary line, score data and analytics: the one
// place every mini-game's result goes through, so none of them copies it. These apply the
// rules only; the dialogs and scene changes around them are in event_finish.h.
//
// The vote factor of a played result s (0 to 100) is 2 × s − 100: 50 % is neutral, 100 % the
// full gain, 0 % the full loss. Delegated and test-mode values are the factor itself.
#include "campaign/events/event_contract.h"

namespace vorn {

class EventSettlement {
public:
    // A played mini-game accepted with success `s`; `level` is the level played (0-based),
    // the road uses the selected city's level instead.
    static void applyPlayed(CampaignEvent event, float s, int level);
    // The road trip broken down or out of time, accepted: a failed visit, the leader stays.
    static void applyRoadAbandoned();
    static void applyLawPassed(int level);
    static void applyLawFailed();
    // The vice president's drawn result `v` accepted (rally, penalty, debate).
    static void applyVice(CampaignEvent event, float v);
    // The flight to the selected city with its drawn result `v`.
    static void applyPlane(float v);
    // A result typed in on the test-mode slider.
    static void applySimulated(CampaignEvent event, float s);

    // Draws from the map document's "miniGames" range: "vice" of the event, "plane" of the visit.
    static float drawVice(CampaignEvent event);
    static float drawPlane();

    // The vote effect of a played event: the content's effect times the staff's (and for the
    // road the bus music system's) multiplier.
    static float playedEffect(CampaignEvent event);
};

}  // namespace vorn
