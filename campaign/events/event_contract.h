#pragma once
// The campaign actions and, per action, how a result settles: which message the finish
// dialog shows, what a retry reloads, where the votes go, which summary line, score datum
// and analytics events it adds and where the player returns.
#include <string>
#include <string_view>

namespace vorn {

enum class CampaignEvent { Meeting, Penalty, Road, Tv, Law, Board };

struct EventContract {
    CampaignEvent event;
    std::string_view name;        // event name: dialogs, "cityEvents" keys ("meeting", "road", ...)
    std::string_view contentKey;  // key of the map document's "miniGames" ("visit" for the road)
    std::string_view finishMessage;
    std::string_view scene;       // what Join loads and a retry reloads; the road adds its number
    bool everyCity;               // the votes move everywhere, not in the selected city
    std::string_view summarySuccess;
    std::string_view summaryFail;
    std::string_view perfectDatum;
    std::string_view analytics;   // "minigame_<word>": _success, _fail, _restart_video are added
    std::string_view returnScene;
    std::string_view cityEvent;   // "cityEvents" key stored in the selected city, or none
};

const EventContract& contractOf(CampaignEvent event);
// The scene Join loads: "Road" with the selected city's road number for the road.
std::string playSceneOf(CampaignEvent event);
// The map document's "miniGames" entry of the event.
float eventEffect(CampaignEvent event);

}  // namespace vorn
