// The headquarters' side of the furniture: changes to the selected room's pieces, the
// portrait buttons of the furniture mode, and the camera standing still while a piece moves.
#include "engine/core/game_object.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "hq/rooms/interior_catalogue.h"
#include "hq/rooms/interior_menu.h"
#include "hq/rooms/tablo_delete_button.h"
#include "state/rule_hooks.h"
#include "ui/message_dialog.h"

namespace vorn {

bool HQ::placingInterior() const { return static_cast<bool>(InteriorMenu::selectedInterior); }

// The room's state is changed first, so that both the redraw and the save work from the new
// furniture. Without an active room nothing happens.
void HQ::addItemToRoomHq(const JsonNode& catjson, const JsonNode& itemJson) {
    RoomHq* room = activeRoom.get();
    if (!room) return;
    Furnishing::add(room->stateJson, catjson, itemJson);
    room->refreshInterior(true);
    RuleHooks::save();
}

// Answers true only when an entry really left the slot. A refused or missing item returns before
// the redraw and the save, and InteriorItem::toggleState() uses the answer to keep a portrait's
// button selected.
bool HQ::removeItemFromRoomHq(std::string_view slotName, const JsonNode& itemJson) {
    RoomHq* room = activeRoom.get();
    if (!room) return false;
    switch (Furnishing::remove(room->stateJson, slotName, itemJson["var"].str())) {
        case Furnishing::Removal::refused:
            MessageDialog::show("MUST_HAVE_ONE_TAMORAK_AT_LEAST");
            return false;
        case Furnishing::Removal::missing:
            return false;
        case Furnishing::Removal::removed:
            break;
    }
    room->refreshInterior(true);
    RuleHooks::save();
    return true;
}

// The room is cleaned up while it is still the active one, and saving comes last so that the
// stored game includes what the steps before it changed.
void HQ::leaveInterior() {
    if (RoomHq* room = activeRoom.get()) room->cleanCollidedInteriors();
    showTabloButtons(false);
    if (InteriorMenu* menu = interiorMenu.get()) menu->clear();
    clearActiveRoomMenu();
    RuleHooks::save();
}

bool HQ::needTamorak(std::string_view var, const JsonNode& slotJson) { return Furnishing::needTamorak(var, slotJson); }

// Goes through the rooms of the whole building, not just the active one. The search includes
// inactive buttons, since hidden ones could not be shown again otherwise.
void HQ::showTabloButtons(bool state) {
    for (const auto& room : allRooms) {
        if (!room || !room->interiorsRoot) continue;
        for (auto* button : room->interiorsRoot->getComponentsInChildren<TabloDeleteButton>(true)) {
            button->gameObject().setActive(state);
        }
    }
}

}  // namespace vorn
