#pragma once
// A line of the real-leader list: the leader's name, the title and logo of the leader's
// party. Tapping it makes that leader the game's and shows them with their party's flag.
#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class RealItemsOwner;

class RealLeaderItem : public engine::Component {
public:
    // A line under `parent` (its size is the list's business).
    static RealLeaderItem* create(engine::GameObject& parent);

    RealLeaderItem* init(engine::Component* _owner, int _id, const JsonNode& _json);
    void onClick();

    engine::Handle<engine::Component> owner;
    engine::Handle<engine::Text> leaderName;
    engine::Handle<engine::Text> partyName;
    engine::Handle<engine::Image> partyLogo;
    JsonNode json;
    JsonNode partyJson;
    int id = 0;

private:
    RealItemsOwner* ownerScreen() const;
};

// "Ayşe Deniz" as "Ayşe\nDeniz": a name shown large, one word a line.
std::string nameOnLines(std::string name);

}  // namespace vorn
