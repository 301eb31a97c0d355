#pragma once
// What the customisation screen offers the lines of its real-leader and real-party lists;
// the screen implements it on its controller component.
#include <string_view>

namespace vorn {

class PartyFlag;

class RealItemsOwner {
public:
    virtual ~RealItemsOwner() = default;
    // The flag on the screen, or none.
    virtual PartyFlag* customizeFlag() = 0;
    // The large text behind the leader.
    virtual void setBackgroundText(std::string_view text) = 0;
    // Shows the leader of the game document's "leaderTag" again.
    virtual void respawnLeader() = 0;
    virtual void setRealLeaderLock() = 0;
    virtual void prepareRealPartyItems(int _selectedPartyId, bool _snapTo) = 0;
};

}  // namespace vorn
