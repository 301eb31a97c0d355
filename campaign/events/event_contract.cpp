/*
 * Keeps one constant row of settlement data per campaign action and finds it by the enum's value.
 * The play scene and the vote effect are both derived from that row, with the road's scene as the
 * one special case.
 */
#include "campaign/events/event_contract.h"

#include <array>

#include "campaign/map/map.h"
#include "state/contents_data.h"
#include "state/scene_names.h"

namespace vorn {
namespace {

// Rows must stand in the order of CampaignEvent, because contractOf indexes by position and does
// not compare the event field. Law has the value 4 and so reads the fifth row; a new action needs
// its row at the matching place and a larger array size.
constexpr std::array<EventContract, 6> kContracts{{
    {CampaignEvent::Meeting, "meeting", "meeting", "EVENT_FINISH_RETRY_WITHOUT_BUDGET_MESSAGE", SceneNames::kMeeting,
     false, "DAY_SUMMARY_MEETING_SUCCESS", "DAY_SUMMARY_MEETING_FAIL", "meetingPerfect", "minigame_meeting",
     SceneNames::kMap, "meeting"},
    {CampaignEvent::Penalty, "penalty", "penalty", "EVENT_FINISH_RETRY_WITHOUT_BUDGET_MESSAGE", SceneNames::kPenalty,
     false, "DAY_SUMMARY_PENALTY_SUCCESS", "DAY_SUMMARY_PENALTY_FAIL", "penaltyPerfect", "minigame_penalty",
     SceneNames::kMap, "penalty"},
    {CampaignEvent::Road, "road", "visit", "EVENT_FINISH_RETRY_WITHOUT_DAY_MESSAGE", SceneNames::kRoadPrefix, false,
     "DAY_SUMMARY_VISIT_SUCCESS", "DAY_SUMMARY_VISIT_FAIL", "visitPerfect", "minigame_travel", SceneNames::kMap,
     "visit"},
    {CampaignEvent::Tv, "tv", "TV", "EVENT_FINISH_RETRY_WITHOUT_DAY_MESSAGE", SceneNames::kTV, true,
     "DAY_SUMMARY_TV_SUCCESS", "DAY_SUMMARY_TV_FAIL", "tvPerfect", "minigame_tv", SceneNames::kHQ, ""},
    {CampaignEvent::Law, "law", "law", "FAILED_LAW_DIDNT_PASSED", SceneNames::kLaw, true,
     "DAY_SUMMARY_LAW_SUCCESS", "DAY_SUMMARY_LAW_FAIL", "lawPerfect", "minigame_kanun", SceneNames::kHQ, ""},
    {CampaignEvent::Board, "board", "board", "EVENT_FINISH_RETRY_WITHOUT_DAY_MESSAGE", SceneNames::kBoard, true,
     "DAY_SUMMARY_BOARD_SUCCESS", "DAY_SUMMARY_BOARD_FAIL", "boardPerfect", "minigame_tokmak", SceneNames::kHQ, ""},
}};

}  // namespace

const EventContract& contractOf(CampaignEvent event) { return kContracts[static_cast<std::size_t>(event)]; }

std::string playSceneOf(CampaignEvent event) {
    // The road's row holds only a prefix, so its full scene name needs the selected city's road
    // number; the other rows are loadable as they stand.
    if (event == CampaignEvent::Road) return SceneNames::road(Map::selectedCityRoad());
    return std::string(contractOf(event).scene);
}

float eventEffect(CampaignEvent event) {
    // The lookup uses contentKey, not name: Road reads "visit" and Tv reads "TV", in capitals.
    return ContentsData::jsonMap()["miniGames"][contractOf(event).contentKey]["effect"].n();
}

}  // namespace vorn
