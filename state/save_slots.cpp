/*
 * Reads, lists and deletes saved games in the secured preferences, one key per slot. Reading sorts
 * a slot's text into empty, broken or game, and the list keeps the last two kinds. Deleting goes
 * through the store, the cloud copy and the running game, in that order.
 */
#include "state/save_slots.h"

#include <algorithm>

#include "base/cloud_save.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {

int SaveSlots::count() {
    // A content value of -1 gives 0 and one above kSavedSlots gives kSavedSlots, so a loop up to
    // count stays within what read accepts.
    return std::clamp(ContentsData::json()["commonParams"]["maxSaveSlot"].i(), 0, CurrentGame::kSavedSlots);
}

SaveSlots::Slot SaveSlots::read(int slot) {
    Slot result;
    result.number = slot;
    const std::string key = CurrentGame::slotKey(slot);
    if (slot < 0 || slot >= CurrentGame::kSavedSlots || !SecuredPlayerPrefs::HasKey(key)) return result;
    const std::string text = SecuredPlayerPrefs::GetString(key);
    if (text.empty()) return result;
    auto parsed = JsonNode::parse(text);
    // Valid JSON that is not an object, such as a bare number, is broken too.
    if (!parsed || !parsed.document->isObject()) {
        result.state = State::Broken;
        return result;
    }
    result.state = State::Game;
    result.document = *parsed.document;
    (*result.document)["id"] = slot;
    return result;
}

std::vector<SaveSlots::Slot> SaveSlots::used() {
    std::vector<Slot> slots;
    for (int slot = 0; slot < count(); ++slot) {
        Slot found = read(slot);
        if (found.state != State::Empty) slots.push_back(std::move(found));
    }
    return slots;
}

void SaveSlots::remove(int slot) {
    // The limit is kSavedSlots, not count(), so a slot the content does not offer can still be
    // deleted.
    if (slot < 0 || slot >= CurrentGame::kSavedSlots) return;
    SecuredPlayerPrefs::DeleteKey(CurrentGame::slotKey(slot));
    SecuredPlayerPrefs::Save();
    // An empty cloud copy is what the start-up's merge reads as "no game here".
    if (CloudSave::dataInit()) {
        CloudSave::setString(CurrentGame::cloudSlotKey(slot), "");
        CloudSave::push();
    }
    if (CurrentGame::gameIdDB() == slot) CurrentGame::clearAll();
    engine::Log::info("save slot " + std::to_string(slot) + " deleted");
}

}  // namespace vorn
