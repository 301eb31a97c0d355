// The actions the headquarters launches: the back way, the build toggle, the new floor, the
// law vote, the debate, the politics meeting, the finance, leaderboard and settings dialogs,
// the budget for a video, the map, the invitation and the crash report.
#include "campaign/events/event_start.h"
#include "core/ads_manager.h"
#include "core/analytics_utils.h"
#include "core/db_manager.h"
#include "core/reward_video_button.h"
#include "core/scene_transition.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "hq/building/floor_hq.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "party/menu/settings_dialog.h"
#include "state/board_request.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/rule_hooks.h"
#include "state/scene_names.h"
#include "state/stocks.h"
#include "ui/building_front.h"
#include "ui/finance_dialog.h"
#include "ui/leaderboard_dialog.h"
#include "ui/message_dialog.h"

namespace vorn {

namespace {

// May be null, so callers test it before use.
AnalyticsUtils* analytics() { return VornRules::analytics; }

}  // namespace

// From interior, garage and build this goes one step back to manage; from other modes it asks
// before leaving for the main menu. leaveInterior runs before the mode is changed.
void HQ::onBackClick() {
    if (menuTypeName == "interior" || menuTypeName == "garage" || menuTypeName == "build") {
        if (menuTypeName == "interior") leaveInterior();
        setMenuType("manage");
        setBackLabel("MAIN_MENU");
        return;
    }
    MessageDialog::ask("ARE_YOU_SURE_TO_BACK_TO_MAIN_MENU", [](bool yes) {
        if (yes) SceneTransition::load(SceneNames::kMainMenu);
    });
}

// Also serves as the way out of the furniture mode, so there a press leads to manage and not
// straight to build.
void HQ::onBuildGameToggleButton() {
    if (menuTypeName == "build" || menuTypeName == "interior") {
        if (menuTypeName == "interior") leaveInterior();
        setMenuType("manage");
        setBackLabel("MAIN_MENU");
        return;
    }
    if (panCamera) {
        // Only a camera nearer than -60 is drawn back: one at -30 moves to -60, one at -75 stays.
        if (engine::GameObject* cam = panCamera->cameraObject(); cam && cam->transform().localPosition().z > -60.0f) {
            engine::Tweens::localMoveZ(*cam, -60.0f, 0.3f);
        }
    }
    clearActiveRoomMenu();
    setMenuType("build");
}

void HQ::askAddFloor(int price) {
    MessageDialog::ask(
        "ARE_YOU_SURE_TO_ADD_FLOOR",
        [handle = engine::Handle<HQ>(this), price](bool yes) {
            if (!yes || !handle) return;
            // The limit is tested before the budget, so a full building does not cost the player
            // the price. The handle is tested because the answer may come after the screen has
            // gone.
            if (handle->floorCount() >= maxFloorCount()) {
                MessageDialog::show("MAX_FLOOR_LIMIT_MESSAGE", {FormatArg(maxFloorCount())});
                return;
            }
            Stocks::checkBudget(price, [handle, price] {
                CurrentGame::setBudget(CurrentGame::budget() - price);
                if (handle) handle->onAddFloorClick();
            });
        },
        {FormatArg(price)});
}

// Takes no money itself; askAddFloor has done that by the time it calls this.
void HQ::onAddFloorClick() {
    const int count = floorCount();
    if (count >= maxFloorCount()) {
        MessageDialog::show("MAX_FLOOR_LIMIT_MESSAGE", {FormatArg(maxFloorCount())});
        return;
    }
    // The new floor goes below the selected room's floor (at the top without a selection).
    int at = count;
    // Floor ids are indexes into the list, so inserting at the selected id lifts that floor and
    // those above it by one. With floors 0 to 3 and floor 1 selected, the new floor becomes 1 and
    // the old one 2; with no selection it becomes 4.
    if (activeRoom && activeRoom->owner) at = activeRoom->owner->id;
    JsonNode floorList = CurrentGame::HQ()["floors"];
    // The copy gives the new floor slots of its own; otherwise rooms placed on it would end up in
    // the content's default floor.
    floorList.Insert(at, ContentsData::json()["defaults"]["floor"].deepCopy());
    // Comes after the selected floor's id was read, since it empties activeRoom, and before the
    // rooms are rebuilt.
    clearActiveRoomMenu();
    if (auto* front = BuildingFront::instance.get()) {
        front->addFloorCutScene();
    } else {
        refreshFloors();
    }
    // count was taken before the insertion, so the new total is one more.
    if (AnalyticsUtils* a = analytics()) a->logAddFloor(count + 1);
}

void HQ::onLawClick() {
    if (!CurrentGame::checkRequirement(ContentsData::jsonMap()["miniGames"]["law"]["required"])) return;
    const int wait = ContentsData::commonParams()["nextLawDay"].i();
    // daysLeft counts down, so the days gone by are the last law day minus today's value. With the
    // last vote at 40, 37 days left and a wait of 5, 3 days have passed and the message names the
    // remaining 2.
    if (Calendar::lastLawDay() - Calendar::daysLeft() < wait) {
        MessageDialog::show("LAW_MESSAGE_NEED_TO_WAIT_DAYS",
                            {FormatArg(wait + Calendar::daysLeft() - Calendar::lastLawDay())});
        return;
    }
    if (VornRules::testMode) {
        // The action dialog offers the simulated results; its Join asks as below.
        EventStart::ask(CampaignEvent::Law);
        return;
    }
    MessageDialog::ask("START_COUNCIL_MESSAGE", [](bool yes) {
        if (!yes) return;
        // Stored only on a yes, so declining does not start the waiting time again.
        Calendar::setLastLawDay(Calendar::daysLeft());
        SceneTransition::load(SceneNames::kLaw);
    });
}

void HQ::onTvClick() { EventStart::ask(CampaignEvent::Tv); }

void HQ::onPoliticsClick() {
    MessageDialog::ask("POLITICS_START_MESSAGE", [](bool yes) {
        if (!yes) return;
        // Set before the scene is loaded, so that the board finds it when it starts.
        BoardRequest::forPolitics = true;
        SceneTransition::load(SceneNames::kBoard);
    });
}

void HQ::onFinanceClick() { FinanceDialog::show(); }

void HQ::onWatchAdClick() {
    AdsManager::showRewarded([](bool rewarded) {
        if (rewarded) CurrentGame::setBudget(CurrentGame::budget() + ContentsData::commonParams()["budgetForAd"].i());
        // Runs whether or not the reward was earned; only the budget depends on it.
        RewardVideoButton::restartAll();
    });
}

void HQ::onLeaderboardClick() { LeaderboardDialog::show(); }

void HQ::onSettingClick() { SettingsDialog::show(""); }

void HQ::onCrashTestClick() {
    if (AnalyticsUtils* a = analytics()) a->sendCrashTestEvent();
}

void HQ::onMapClick() { SceneTransition::load(SceneNames::kMap); }

void HQ::onInviteClick() {
    // The texts stand in Turkish where a language key would stand.
    MessageDialog::ask("davet gönder", [](bool yes) {
        if (!yes) return;
        DBManager::inviteUser([](JsonNode reply) {
            // An absent or null reply shows no message.
            if (reply.exists() && !reply.isNull()) MessageDialog::show("davet gönderildi");
        });
    });
}

}  // namespace vorn
