#pragma once
// Building and tearing down rooms in the game document: which kinds a free slot may take,
// what a new room and a torn-down one leave in the floor's slots, and the employee a kind
// hires, kept in "HQ" under the employee's own type.
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"

namespace vorn {

class RoomWorks {
public:
    // The kinds, in content order, that a free slot `slotWidth` wide may take: never an
    // embedded one, none wider than the slot, none already built as often as its "max".
    static std::vector<std::string> offeredKinds(int slotWidth);
    // Slot `slotId` of `floor` takes `kind`; a double-width kind reserves its partner. The
    // slot starts bare, whatever furniture a room there had before.
    static void build(JsonNode floor, int slotId, std::string_view kind);
    // The room in slot `slotId` goes: its slot is free and bare, a double-width room frees
    // its partner, and the employee its kind hired leaves unless another room still keeps one.
    static void tearDown(JsonNode floor, int slotId);
    // The employee type the kind asks for when it is built ("selectEmployee"), empty if none.
    static std::string employeeType(std::string_view kind);
    // Keeps a copy of the chosen employee under its "type" in "HQ" ("vice" for the vice
    // president), so employees of different types never overwrite each other.
    static void hire(const JsonNode& employee);
    // Whether some room kind hires employees of `type`.
    static bool isEmployeeType(std::string_view type);
    // The employee kept under `type`, or none.
    static JsonNode hired(std::string_view type);
};

}  // namespace vorn
