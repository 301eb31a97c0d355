#include "hq/building/hq_bot.h"

#include <algorithm>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/path_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hq/building/floor_hq.h"
#include "hq/building/foldable_menu.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "hq/camera/pan_camera.h"
#include "hq/rooms/add_room_dialog.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/building_front.h"

namespace vorn {

namespace {

constexpr const char* kActions = "Canvas/Screen/actionsPanel/buttons/";
// The view counts as still once it moved less than this in a frame.
constexpr float kStillDistance = 0.01f;
// Wheel notches a player turns at once to come nearer.
constexpr int kWheelNotches = 4;
// A drag carries the room this part of the way to the middle: the rooms stand nearer the
// camera than the backdrop the drag holds, so they move further than the finger.
constexpr float kDragShare = 0.5f;

bool shown(const std::string& path) { return engine::GameObject::find(path) != nullptr; }

engine::Vector2 screenMiddle() {
    return {engine::Renderer::screenWidth() * 0.5f, engine::Renderer::screenHeight() * 0.5f};
}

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
    // The first free slot the view shows; with none in view, the first there is, for the
    // camera to be brought to.
    std::string first;
    for (FloorHq* floor : hq->floors()) {
        for (const auto& room : floor->rooms()) {
            if (!room || room->kind != "empty") continue;
            if (tapPointOf(room->gameObject())) return engine::PathInput::pathOf(&room->gameObject());
            if (first.empty()) first = engine::PathInput::pathOf(&room->gameObject());
        }
    }
    return first;
}

std::optional<engine::Vector2> HqBot::tapPointOf(const engine::GameObject& room) {
    PanCamera* camera = PanCamera::instance.get();
    if (!camera || !camera->cam || !camera->pressMaySelect()) return std::nullopt;
    const engine::Vector3 at = camera->cam->worldToScreenPoint(room.transform().position());
    const engine::Vector2 point{at.x, at.y};
    if (at.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x >= engine::Renderer::screenWidth() ||
        point.y >= engine::Renderer::screenHeight())
        return std::nullopt;
    if (engine::EventSystem::raycast(point)) return std::nullopt;
    const engine::Ray ray = camera->cam->screenPointToRay(point);
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, PanCamera::kRayLength, engine::kAllLayers, false);
    if (!hit || hit->gameObject.get() != &room) return std::nullopt;
    return point;
}

void HqBot::bringIntoView(const engine::GameObject& room) {
    PanCamera* camera = PanCamera::instance.get();
    if (!camera || !camera->cam) return;
    const long long frame = engine::Time::frameCount() + 1;
    const engine::Vector2 middle = screenMiddle();
    if (!camera->pressMaySelect()) {
        const float gap = BuildingFront::distance - camera->cam->transform().position().z;
        const int notches = std::clamp(static_cast<int>(std::ceil(gap / PanCamera::kWheelSpeed)) + 1, 1, kWheelNotches);
        input_->move(frame, middle);
        input_->scroll(frame + 1, {0.0f, static_cast<float>(notches)});
        return;
    }
    const engine::Vector3 at = camera->cam->worldToScreenPoint(room.transform().position());
    // Behind the camera the projection turns round: aim at the middle's side the room lies on.
    const engine::Vector2 target = at.z > 0.0f ? engine::Vector2{at.x, at.y} : middle * 2.0f - engine::Vector2{at.x, at.y};
    const engine::Vector2 by = (middle - target) * kDragShare;
    constexpr int kSteps = 8;
    input_->press(frame, middle);
    for (int i = 1; i <= kSteps; ++i) input_->move(frame + i, middle + by * (static_cast<float>(i) / kSteps));
    input_->release(frame + kSteps + 1, middle + by);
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
    if (PanCamera* camera = PanCamera::instance.get(); camera && camera->cam) {
        const engine::Vector3 view = camera->transform().position() + camera->cam->transform().localPosition();
        viewStill_ = engine::Vector3::distance(view, lastView_) < kStillDistance;
        lastView_ = view;
    }
    waited_ += engine::Time::unscaledDeltaTime();
    // A sure player acts within a third of a second, an unsure one takes up to two.
    const float pause = 0.3f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 1.7f;
    if (waited_ < pause) return;
    const std::string path = nextTap();
    if (path.empty()) return;
    engine::GameObject* target = engine::GameObject::find(path);
    if (!target) return;
    const long long frame = engine::Time::frameCount() + 1;
    // A room is tapped where the camera shows it, once the view stands still (a press stops
    // the camera's glide); everything else is on the canvas.
    if (!target->getComponent<engine::RectTransform>()) {
        if (!viewStill_) return;
        waited_ = 0.0f;
        if (const auto at = tapPointOf(*target)) {
            input_->click(frame, *at);
        } else {
            bringIntoView(*target);
        }
        return;
    }
    waited_ = 0.0f;
    if (path.find("financeButton") != std::string::npos) detoured_ = true;
    input_->click(frame, engine::PathInput::screenPoint(*target));
}

}  // namespace vorn
