#pragma once
// The city screen's controller: the town square's building slots and the party office,
// rebuilt from the selected city's stored buildings, and what a tap on a slot or a building
// does (build while ruling, announce in the press while in opposition, a building's actions).
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/game_object.h"

namespace vorn {

class City : public engine::Component {
public:
    static inline engine::Handle<City> instance;

    engine::Handle<engine::GameObject> officeRoot;
    // A slot's index is its "slotId"; its name holds "Large" or "Big" for the larger kinds.
    std::vector<engine::Handle<engine::GameObject>> slots;

    void refresh();
    void addToSlot(engine::GameObject& slotObject);
    void selectCityItemAction(engine::GameObject& slotObject);
    int getSlotId(const engine::GameObject& slotObject) const;
    JsonNode getSlotJsonItem(int id) const;
    void onBackClick();

    // 3 for a "Large" slot, 2 for a "Big" one, else 1.
    static int slotType(const std::string& slotName);
    // What the chosen entries do, apart from the dialogs, for tests and the bot.
    static void build(const JsonNode& entry, int slotId);
    static void announce(const JsonNode& entry);
    static void runAction(const JsonNode& action, const std::string& building);
    // The message key that refuses `action` here ("MUST_THERE_TO_DO_THIS", "MUST_BE_RULER"), or "".
    static std::string refusal(const JsonNode& action);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void placeBuilding(engine::GameObject& slot, const JsonNode& item);
    void placeBuildLabel(engine::GameObject& slot);
};

}  // namespace vorn
