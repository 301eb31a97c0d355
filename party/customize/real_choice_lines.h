#pragma once
// The lines of the real-leader list (the leader's name, the party's logo and title, the price
// while locked) and the tiles of the real-party list (the logo, the price unless free).
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vorn {

class RealChoiceLines {
public:
    static engine::GameObject* leaderLine(engine::GameObject& list, const std::string& tag, const JsonNode& leader,
                                          bool selected);
    static void markLeader(engine::GameObject& list, const std::string& tag);
    // Shows the price on the lines of the leaders still locked.
    static void refreshLocks(engine::GameObject& list);
    static engine::GameObject* partyLine(engine::GameObject& list, int id, const JsonNode& party, bool selected);
};

// What a line remembers of its leader.
class RealLeaderLine : public engine::Component {
public:
    std::string tag;
};

}  // namespace vorn
