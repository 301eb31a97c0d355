/*
 * Works through a list of wishes by clicking, one decision per pause. update() asks nextPress()
 * for a point, and nextPress() reads the screen afresh each time, so a click that had no effect is
 * simply chosen again. currentWish() strikes wishes off the front of the list once the game's
 * state shows them fulfilled or out of reach.
 */
#include "hq/garage/garage_bot.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/path_input.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "ui/garage_catalogue.h"
#include "hq/garage/garage_menu.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/stocks.h"

namespace vorn {

namespace {

engine::GameObject* shown(const std::string& path) { return engine::GameObject::find(path); }

// The reserve counts against budget only, not gold. With a budget of 1000 and a reserve of 800, an
// item priced 300 is refused, since only 200 may be spent.
bool affordable(const JsonNode& item, int reserve) {
    if (!Stocks::isBuyable(item)) return true;
    const int price = item["price"].i();
    return Stocks::isGold(item) ? Stocks::gold() >= price : Stocks::budget() - reserve >= price;
}

// Any action other than AddBus and AddPolice counts as guards, here and in vehicleLimit().
int vehicleCount(const JsonNode& item) {
    const std::string action = item["action"].str();
    const char* vehicle = action == "AddBus" ? "bus" : action == "AddPolice" ? "police" : "guards";
    return CurrentGame::HQ()["garage"][vehicle]["count"].i();
}

int vehicleLimit(const JsonNode& item) {
    const std::string action = item["action"].str();
    const char* limit = action == "AddBus" ? "maxBusCount" : action == "AddPolice" ? "maxPoliceCount" : "maxGuardCount";
    return ContentsData::commonParams()[limit].i();
}

}  // namespace

// Erases finished wishes as it goes. category may be overwritten even when the result is false, so
// use the outputs only on true.
bool GarageBot::currentWish(std::string& var, std::string& category) {
    const JsonNode all = GarageCatalogue::categories();
    while (!wants_.empty()) {
        const std::string wanted = wants_.front();
        JsonNode item;
        for (auto it = all.begin(); it != all.end() && !item.exists(); ++it) {
            item = GarageCatalogue::findItem(it.key(), *it, wanted);
            if (item.exists()) category = std::string(it.key());
        }
        // An unknown or unaffordable item is dropped for good, and is not tried again if money
        // comes in later.
        bool drop = !item.exists() || !affordable(item, reserve_);
        if (item.exists() && GarageCatalogue::isAction(item)) {
            // A vehicle wish ends with the purchase it asked for, or at the convoy's limit.
            if (countAtStart_ < 0) countAtStart_ = vehicleCount(item);
            // With 2 buses at the start and a limit of 5, the wish stands while the count is 2 and
            // ends at 3.
            drop = drop || vehicleCount(item) > countAtStart_ || vehicleCount(item) >= vehicleLimit(item);
        } else if (item.exists()) {
            const JsonNode slots = GarageCatalogue::vehicleJson()["slots"];
            // Owning a part is not enough: it must also sit in its slot, so an owned part that is
            // not worn is still pressed.
            drop = drop || (CurrentGame::isOwned(item) && slots[category].str() == wanted);
        }
        if (!drop) {
            var = wanted;
            return true;
        }
        // The refusal and the starting count belong to one wish, so both are reset for the next.
        wants_.erase(wants_.begin());
        declinedOnce_ = false;
        countAtStart_ = -1;
    }
    return false;
}

bool GarageBot::nextPress(engine::Vector2& at) {
    HQ* hq = HQ::instance.get();
    if (done_ || !hq || !hq->started()) return false;
    auto press = [&at](const std::string& path) {
        engine::GameObject* object = shown(path);
        if (object) at = engine::PathInput::screenPoint(*object);
        return object != nullptr;
    };
    // Dialogs are handled before the menus, whatever mode lies behind them.
    if (shown("Canvas/MessageDialog")) return press("Canvas/MessageDialog/insideBgr/buttons/okButton");
    if (shown("Canvas/BuyDialog")) {
        // An unsure player turns the first offer of a wish down and thinks again.
        if (!declinedOnce_ && engine::Random::value() > 0.5f + skill_) {
            // For a value drawn evenly from 0 to 1, skill 0.2 refuses about three offers in ten,
            // and skill 0.5 or more refuses none. The flag allows one refusal per wish.
            declinedOnce_ = true;
            return press("Canvas/BuyDialog/insideBgr/buttons/cancelButton");
        }
        return press("Canvas/BuyDialog/insideBgr/buttons/okButton");
    }
    std::string var, category;
    const bool wish = currentWish(var, category);
    const std::string& mode = hq->menuType();
    if (mode == "garage") {
        if (!wish) return press("Canvas/backButton");
        GarageMenu* menu = hq->garageMenu.get();
        if (menu && menu->selectedCat != category) return press("Canvas/Screen/garageMenu/categories/InteriorCategoryItem_" + category);
        return press("Canvas/Screen/garageMenu/items/item_" + var);
    }
    if (mode != "manage") return press("Canvas/backButton");
    if (!wish) {
        done_ = true;
        return false;
    }
    // Two empty handles would also compare equal, so the garage must exist before equality means
    // that it is selected.
    if (hq->activeRoom.get() == hq->garageRoom.get() && hq->garageRoom) return press("Canvas/Screen/bottomPanelRoot/customizeBus");
    PanCamera* camera = hq->panCamera.get();
    if (!camera || !camera->cam || !hq->garageRoom) return false;
    const engine::Vector3 p = camera->cam->worldToScreenPoint(hq->garageRoom->transform().position());
    // A point behind the camera has no usable screen position, so the bot waits.
    if (p.z <= 0) return false;
    at = {p.x, p.y};
    return true;
}

void GarageBot::update() {
    waited_ += engine::Time::unscaledDeltaTime();
    // A sure player acts within a third of a second, an unsure one takes up to two.
    const float pause = 0.3f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 1.7f;
    // Skill 1 waits 0.3 s, skill 0.5 waits 1.15 s and skill 0 waits 2 s.
    if (waited_ < pause) return;
    HQ* hq = HQ::instance.get();
    const bool inBuilding = hq && hq->menuType() == "manage" && hq->activeRoom.get() != hq->garageRoom.get();
    engine::Vector2 at;
    // waited_ is not reset here, so after a failed attempt the bot tries again on the next frame.
    if (!nextPress(at)) return;
    waited_ = 0.0f;
    // The second click follows four frames after the first, about 67 ms at 60 frames a second,
    // well within PanCamera's 0.3 s double-tap window.
    const long long frame = engine::Time::frameCount() + 1;
    input_->click(frame, at);
    // The garage is reached by a double tap, which flies the camera down to it.
    if (inBuilding && !shown("Canvas/MessageDialog") && !shown("Canvas/BuyDialog")) input_->click(frame + 4, at);
}

}  // namespace vorn
