#include "hq/building/hq_bot.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "engine/ui/text.h"
#include "hq/building/foldable_menu.h"
#include "engine/ui/rect_transform.h"
#include "hq/building/floor_hq.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "hq/rooms/add_room_dialog.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"

namespace vorn {

namespace {

constexpr const char* kActions = "Canvas/Screen/actionsPanel/buttons/";

bool shown(const std::string& path) { return engine::GameObject::find(path) != nullptr; }

}  // namespace

bool HqBot::lawPossible() const {
    for (const JsonNode& entry : ContentsData::jsonMap()["miniGames"]["law"]["required"]) {
        if (entry.isTrue("type", "room") && CurrentGame::getRoomCount(entry["param"].str()) == 0) return false;
    }
    return Calendar::lawVoteAllowed();
}

std::string HqBot::actionButton(const char* name) const {
    HQ* hq = HQ::instance.get();
    const bool folded = hq && hq->foldableMenu && hq->foldableMenu->foldState;
    return folded ? "Canvas/Screen/actionsPanel/foldButton" : std::string(kActions) + name;
}

// A free slot on the building, its menu, the room's line, OK, and the employee shown first.
std::string HqBot::buildRoomTap() const {
    HQ* hq = HQ::instance.get();
    if (shown("Canvas/SelectVicePresidentDialog")) return "Canvas/SelectVicePresidentDialog/insideBgr/buttons/selectButton";
    if (shown("Canvas/AddRoomDialog")) {
        const std::string line = "Canvas/AddRoomDialog/insideBgr/roomList/viewport/roomItemContents/RoomDialogItem_" + roomKind_;
        engine::GameObject* item = engine::GameObject::find(line);
        if (!item) return "Canvas/AddRoomDialog/insideBgr/cancelButton";
        auto* dialog = engine::GameObject::find("Canvas/AddRoomDialog")->getComponent<AddRoomDialog>();
        const bool chosen = dialog && dialog->selectedItem.get() == item->getComponent<RoomDialogItem>();
        return chosen ? "Canvas/AddRoomDialog/insideBgr/okButton" : line;
    }
    if (CurrentGame::getRoomCount(roomKind_) > 0) return {};
    if (hq->activeRoom && hq->activeRoom->kind == "empty" && shown("Canvas/Screen/bottomPanelRoot/AddRoom")) {
        return "Canvas/Screen/bottomPanelRoot/AddRoom";
    }
    for (FloorHq* floor : hq->floors()) {
        for (const auto& room : floor->rooms()) {
            if (room && room->kind == "empty") return engine::PathInput::pathOf(&room->gameObject());
        }
    }
    return {};
}

bool HqBot::asksForTheStore() {
    engine::GameObject* text = engine::GameObject::find("Canvas/MessageDialog/insideBgr/messageText");
    auto* label = text ? text->getComponent<engine::Text>() : nullptr;
    if (!label || !shown("Canvas/MessageDialog/insideBgr/buttons/cancelButton")) return false;
    return label->text() == Lang::text("NOT_ENOUGH_BUDGET") || label->text() == Lang::text("NOT_ENOUGH_GOLD");
}

std::string HqBot::nextTap() const {
    HQ* hq = HQ::instance.get();
    if (!hq || !hq->started()) return {};
    if (shown("Canvas/MessageDialog")) {
        // Short of money, a player does not go to the store; anything else is answered Yes.
        return asksForTheStore() ? "Canvas/MessageDialog/insideBgr/buttons/cancelButton"
                                 : "Canvas/MessageDialog/insideBgr/buttons/okButton";
    }
    if (shown("Canvas/FinanceDialog")) return "Canvas/FinanceDialog/insideBgr/closeButton";
    if (shown("Canvas/DaySummaryDialog")) return "Canvas/DaySummaryDialog/insideBgr/closeButton";
    if (shown("Canvas/EventDialog")) return "Canvas/EventDialog/insideBgr/joinButton";
    if (goal_ == Goal::Wait) return {};
    if (goal_ == Goal::BuildRoom && (shown("Canvas/AddRoomDialog") || shown("Canvas/SelectVicePresidentDialog"))) {
        return buildRoomTap();
    }
    if (hq->menuType() != "manage") return "Canvas/backButton";
    if (!detoured_ && skill_ < 0.5f) return std::string(kActions) + "financeButton";
    switch (goal_) {
        case Goal::Tv: return actionButton("tvButton");
        case Goal::PassDay: return "Canvas/Calendar/passDayButton";
        case Goal::BuildRoom: return buildRoomTap();
        case Goal::Leaderboard: return shown("Canvas/LeaderboardDialog") ? "" : actionButton("leaderboardButton");
        case Goal::Law:
        case Goal::Auto:
            if (lawPossible()) return actionButton("lawButton");
            return "Canvas/Screen/mapButton";
        default: return "Canvas/Screen/mapButton";
    }
}

void HqBot::update() {
    waited_ += engine::Time::unscaledDeltaTime();
    // A sure player acts within a third of a second, an unsure one takes up to two.
    const float pause = 0.3f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 1.7f;
    if (waited_ < pause) return;
    const std::string path = nextTap();
    if (path.empty()) return;
    engine::GameObject* target = engine::GameObject::find(path);
    if (!target) return;
    waited_ = 0.0f;
    if (path.find("financeButton") != std::string::npos) detoured_ = true;
    const long long frame = engine::Time::frameCount() + 1;
    // A room is tapped where the camera shows it; everything else is on the canvas.
    if (!target->getComponent<engine::RectTransform>()) {
        PanCamera* camera = PanCamera::instance.get();
        if (!camera || !camera->cam) return;
        const engine::Vector3 at = camera->cam->worldToScreenPoint(target->transform().position());
        input_->click(frame, {at.x, at.y});
        return;
    }
    input_->click(frame, engine::PathInput::screenPoint(*target));
}

}  // namespace vorn
