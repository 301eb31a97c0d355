#pragma once
// The end of every action, as the mini-games call it. Each shows the finish dialog (or the
// law's message), reloads the mini-game for a granted video retry, and on acceptance settles
// the result once (event_settlement.h) and loads the return scene ("Map" or "HQ").
//
//   // the rally, when its last set is over:
//   EventFinish::played(CampaignEvent::Meeting, supportPercent, level);
//   // the penalty shoot-out: s = goals / shots × 100
//   EventFinish::played(CampaignEvent::Penalty, 100.0f * goals / shots, level);
#include <functional>

#include "campaign/events/event_contract.h"

namespace vorn {

enum class RoadStop { Damaged, TimeIsUp };

class EventFinish {
public:
    // A played mini-game ended with success `s` (0 to 100) at `level` (0-based); the dialog
    // shows it, the board's score too, so no finish leaves the player without the result.
    // `onRetry` runs when a video retry is granted, just before
    // the mini-game is loaded again.
    static void played(CampaignEvent event, float s, int level, std::function<void()> onRetry = {});
    // The road trip stopped before arriving. A granted retry runs `carryOn` (the bus repaired,
    // more time) and play goes on; accepting records a failed visit and returns to the map.
    static void roadStopped(RoadStop why, std::function<void()> carryOn);
    static void lawPassed(int level);
    static void lawFailed();

    // What the event dialog's 102 does: the vice president's drawn result (rally, penalty,
    // debate) in a finish dialog with its own retry, or the flight to the selected city.
    static void delegated(CampaignEvent event);
    // A test-mode result typed in on the event dialog's slider.
    static void simulated(CampaignEvent event, float s);

    // Refreshes the live map on the selected city, when the map is on screen.
    static void refreshMap();
    // Passes the day and shows the day summary.
    static void passDayAndShowSummary();
};

}  // namespace vorn
