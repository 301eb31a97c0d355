/*
 * Edits the headquarters slots of the game document as rooms are built and removed, taking each
 * kind's width, limit and employee type from the content data. Building and tearing down mirror
 * each other: both find a double-width room's partner slot through FloorHq, one to reserve it and
 * the other to release it. Tearing down also uses the employee lookup to decide whether the entry
 * that hiring stored is still needed.
 */
#include "hq/rooms/room_works.h"

#include "engine/core/log.h"
#include "hq/building/floor_hq.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {

namespace {

JsonNode kindOf(std::string_view kind) { return ContentsData::json()["HQ"]["buildings"][kind]; }

// A room's furniture and any try-on belong to that room, not to the slot.
void clearFurniture(JsonNode slot) {
    slot.remove("interiors");
    slot.remove("previewInterior");
}

}  // namespace

std::vector<std::string> RoomWorks::offeredKinds(int slotWidth) {
    std::vector<std::string> kinds;
    const JsonNode buildings = ContentsData::json()["HQ"]["buildings"];
    for (const std::string& kind : buildings.keys()) {
        const JsonNode prop = buildings[kind];
        if (prop["embeded"].b()) continue;
        // A kind with slotType 2 is skipped for a slot of width 1 but passes for width 2, where a
        // kind of slotType 1 fits as well.
        if (prop["slotType"].i() > slotWidth) continue;
        if (CurrentGame::getRoomCount(kind) >= prop["max"].i()) continue;
        kinds.push_back(kind);
    }
    return kinds;
}

void RoomWorks::build(JsonNode floor, int slotId, std::string_view kind) {
    JsonNode slots = floor["slots"];
    if (kindOf(kind)["slotType"].i() == 2) {
        const int partner = FloorHq::getReserveId(slotId);
        if (partner >= 0) {
            // The local node must refer into the floor's own data: nothing is written back
            // afterwards, here or in tearDown.
            JsonNode other = slots[partner];
            other["prefab"] = "empty";
            other["reserved"] = true;
            clearFurniture(other);
        }
    }
    JsonNode slot = slots[slotId];
    slot["prefab"] = std::string(kind);
    slot.remove("reserved");
    clearFurniture(slot);
}

void RoomWorks::tearDown(JsonNode floor, int slotId) {
    JsonNode slots = floor["slots"];
    JsonNode slot = slots[slotId];
    // Read before the prefab is overwritten below, since the employee lookup after that still
    // needs the old kind.
    const std::string kind = slot["prefab"].str();
    if (kindOf(kind)["slotType"].i() == 2) {
        const int partner = FloorHq::getReserveId(slotId);
        if (partner >= 0) {
            JsonNode other = slots[partner];
            other["prefab"] = "empty";
            other.remove("reserved");
        }
    }
    slot["prefab"] = "empty";
    clearFurniture(slot);
    const std::string type = employeeType(kind);
    if (type.empty()) return;
    // Another room of a kind that hires the same type keeps its employee.
    for (const std::string& other : ContentsData::json()["HQ"]["buildings"].keys()) {
        if (employeeType(other) == type && CurrentGame::getRoomCount(other) > 0) return;
    }
    CurrentGame::HQ().remove(type);
    engine::Log::info("vice deleted: " + type);
}

std::string RoomWorks::employeeType(std::string_view kind) {
    const JsonNode type = kindOf(kind)["selectEmployee"];
    return type.isString() ? type.str() : std::string();
}

void RoomWorks::hire(const JsonNode& employee) {
    const std::string type = employee["type"].str();
    if (type.empty()) return;
    // The deep copy keeps the stored employee apart from the node the caller passed in.
    CurrentGame::HQ().add(type, employee.deepCopy());
}

bool RoomWorks::isEmployeeType(std::string_view type) {
    // Kinds that hire nobody give an empty type, so without this test an empty argument would
    // match them.
    if (type.empty()) return false;
    for (const std::string& kind : ContentsData::json()["HQ"]["buildings"].keys()) {
        if (employeeType(kind) == type) return true;
    }
    return false;
}

JsonNode RoomWorks::hired(std::string_view type) {
    JsonNode employee = CurrentGame::HQ()[type];
    return employee.isObject() ? employee : JsonNode();
}

}  // namespace vorn
