#include "app/autoplay/dialog_hand.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/path_input.h"
#include "engine/ui/text.h"
#include "state/lang.h"
#include "ui/message_dialog.h"
#include "ui/random_event_dialog.h"

namespace vorn {
namespace {

using engine::GameObject;

// What a bot of its own gets before the hand steps in.
constexpr float kGraceSeconds = 4.0f;

// Questions whose Yes leaves the road of play: the store, the main menu.
const char* const kRefused[] = {"NOT_ENOUGH_BUDGET", "NOT_ENOUGH_GOLD", "ARE_YOU_SURE_TO_BACK_TO_MAIN_MENU",
                                "ARE_YOU_SURE_TO_BACK_TO_MAIN_MENU_FROM_CUSTOMIZE"};

// Choosers that only a bot with a plan fills; left open past the grace, they are closed.
const char* const kCancelFirst[] = {"CityItemsDialog", "CityEventsDialog", "BuyDialog", "BuyLeaderDialog",
                                    "InvitationDialog"};

// Dialogs a player only looks at: closed, whatever else they offer (the store's offers).
const char* const kCloseFirst[] = {"StoreDialog", "FinanceDialog", "LeaderboardDialog", "PollHistoryDialog",
                                   "SettingsDialog"};

// The first button of these names below the dialog, in order of preference.
const char* const kAnswers[] = {"joinButton", "returnButton", "okButton", "closeButton", "startButton", "cancelButton"};

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

GameObject* findBelow(GameObject& root, std::string_view name) {
    GameObject* found = nullptr;
    root.visit(
        [&](GameObject& object) {
            if (!found && object.name() == name && object.activeInHierarchy()) found = &object;
        },
        false);
    return found;
}

bool usable(GameObject* button) {
    if (!button) return false;
    auto* control = button->getComponent<engine::Button>();
    return !control || control->interactable;
}

}  // namespace

std::string DialogHand::topDialog() {
    // An advert lies over every canvas.
    if (GameObject::find("AdOverlay")) return "AdOverlay";
    GameObject* canvas = GameObject::find("Canvas");
    if (!canvas) return {};
    std::string top;
    for (GameObject* child : canvas->children()) {
        if (child->activeSelf() && endsWith(child->name(), "Dialog")) top = child->name();
    }
    return top;
}

void DialogHand::update(bool eager) {
    const std::string top = topDialog();
    if (top != open_) {
        open_ = top;
        openFor_ = 0.0f;
        if (top != "PoliticsDialog") politicsDrags_ = 0;
    }
    if (top.empty()) return;
    openFor_ += engine::Time::unscaledDeltaTime();
    // A sure player answers within half a second, an unsure one takes up to two.
    const float pause = 0.5f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 1.5f;
    if (openFor_ < (eager ? pause : kGraceSeconds)) return;
    GameObject* dialog = GameObject::find(top == "AdOverlay" ? top : "Canvas/" + top);
    if (!dialog) return;
    openFor_ = 0.0f;
    answer(*dialog);
}

void DialogHand::tap(GameObject& target) {
    input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(target));
}

void DialogHand::drag(engine::Vector2 from, engine::Vector2 to) {
    long long frame = engine::Time::frameCount() + 1;
    input_->press(frame, from);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const float t = static_cast<float>(step) / kSteps;
        input_->move(++frame, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    input_->release(++frame, to);
}

void DialogHand::answer(GameObject& dialog) {
    const std::string& name = dialog.name();
    // An advert is watched to its end: its close button shows once the countdown is over.
    if (name == "AdOverlay") {
        if (GameObject* close = findBelow(dialog, "CloseButton"); usable(close)) tap(*close);
        return;
    }
    if (name == "PoliticsDialog") return answerPolitics(dialog);
    if (name == "RandomEventDialog") return answerRandomEvent(dialog);
    if (name == "LawSelectDialog") return answerLawChoice(dialog);
    if (auto* message = dialog.getComponent<MessageDialog>(); message && message->messageText) {
        const std::string shown(message->messageText->text());
        for (const char* key : kRefused) {
            GameObject* cancel = findBelow(dialog, "cancelButton");
            if (shown == Lang::text(key) && usable(cancel)) return tap(*cancel);
        }
    }
    for (const char* viewer : kCloseFirst) {
        GameObject* close = findBelow(dialog, "closeButton");
        if (name == viewer && usable(close)) return tap(*close);
    }
    for (const char* chooser : kCancelFirst) {
        GameObject* cancel = findBelow(dialog, "cancelButton");
        if (name == chooser && usable(cancel)) return tap(*cancel);
    }
    for (const char* button : kAnswers) {
        GameObject* target = findBelow(dialog, button);
        if (usable(target)) return tap(*target);
    }
}

void DialogHand::answerPolitics(GameObject& dialog) {
    GameObject* next = GameObject::find("Canvas/PoliticsDialog/frame/nextButton");
    GameObject* choices = GameObject::find("Canvas/PoliticsDialog/frame/selectionRoot");
    // A page is done when Next takes it: the choices are in their slots.
    if (usable(next) || !choices || choices->children().empty()) {
        if (next) tap(*next);
        politicsDrags_ = 0;
        return;
    }
    GameObject* slot = GameObject::find("Canvas/PoliticsDialog/frame/selectedItems/slot" + std::to_string(politicsDrags_ % 3));
    if (!slot) return;
    ++politicsDrags_;
    drag(engine::PathInput::screenPoint(*choices->children().front()), engine::PathInput::screenPoint(*slot));
    (void)dialog;
}

void DialogHand::answerRandomEvent(GameObject& dialog) {
    // The cheapest choice (the first of equals): a player in debt cannot pay for more.
    RandomEventDialogItem* chosen = nullptr;
    int cheapest = std::numeric_limits<int>::max();
    for (RandomEventDialogItem* item : dialog.getComponentsInChildren<RandomEventDialogItem>()) {
        const int price = item->json["price"].i();
        if (price < cheapest) {
            cheapest = price;
            chosen = item;
        }
    }
    if (chosen) tap(chosen->gameObject());
}

void DialogHand::answerLawChoice(GameObject& dialog) {
    GameObject* start = findBelow(dialog, "startButton");
    if (usable(start)) return tap(*start);
    if (GameObject* first = findBelow(dialog, "LawSelectionItem0")) tap(*first);
}

}  // namespace vorn
