#pragma once
// What each save slot holds, for the lists that show them: nothing, a game document, or a
// text that is not one (a damaged or foreign save). A broken slot stays in the store until
// the player overwrites or deletes it; it never stands in the way of a new game.
#include <optional>
#include <vector>

#include "base/json_node.h"

namespace vorn {

class SaveSlots {
public:
    enum class State { Empty, Game, Broken };

    struct Slot {
        int number = 0;
        State state = State::Empty;
        // The game document, with "id" set to the slot number; only for a game.
        std::optional<JsonNode> document;
    };

    // The slots the content offers ("maxSaveSlot", never more than are saved).
    static int count();
    static Slot read(int slot);
    // Every offered slot that holds something, in slot order.
    static std::vector<Slot> used();
    // Removes the slot's game from the store and its cloud copy. Deleting the active slot
    // leaves no game to continue.
    static void remove(int slot);
};

}  // namespace vorn
