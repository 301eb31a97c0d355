#pragma once
// The period's score bookkeeping, as far as the day cycle starts it: a fresh "scoresData"
// holding the player's national share at the start of the period.
#include <string>

#include "engine/core/log.h"
#include "state/current_game.h"

namespace vorn {

class ScoreUtils {
public:
    static void setStartVotes() {
        JsonNode doc = CurrentGame::json();
        const float votes = CurrentGame::parties()["votes"][CurrentGame::partyShortName()].n();
        JsonNode data = JsonNode::object();
        data.add("startVotes", votes);
        doc.add("scoresData", data);
        engine::Log::info("start votes: " + data["startVotes"].str());
    }
};

}  // namespace vorn
