/*
 * Drives the map screen by queuing clicks on a scripted input, so each action takes the same path
 * as a player's tap. A single routine waits for the screen, closes a day summary, selects the
 * target province and presses a right-panel button, then answers the dialogs that follow. Buttons
 * and dialogs are found by their path in the scene, so renaming one of those objects stops the bot
 * at that step. Skill sets the length of the pauses and the chance of a wrong first tap.
 */
#include "campaign/map/map_bot.h"

#include <vector>

#include "campaign/map/map.h"
#include "campaign/map/map_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "state/current_game.h"

namespace vorn {
namespace {

// Completed with an action name, matching the object name MapMenuButton::init gives each button,
// for example "MapMenuButton_gotoCity".
constexpr const char* kPanel = "Canvas/Screen/rightPanel/MapMenuButton_";
constexpr const char* kSummaryClose = "Canvas/DaySummaryDialog/insideBgr/closeButton";

long long nextFrame() { return engine::Time::frameCount() + 1; }

}  // namespace

void MapBot::start() { startRoutine(play()); }

// At skill 1 the wait is exactly 0.15 s; at skill 0.5 it lies between 0.3 and 0.75 s, and at skill
// 0 between 0.45 and 1.35 s.
engine::Routine MapBot::pause() {
    const float seconds = 0.15f + (1.0f - skill_) * engine::Random::range(0.3f, 1.2f);
    co_await engine::WaitRealSeconds{seconds};
}

// True means the object was found and a click was queued for the next frame, not that anything has
// reacted yet. Callers therefore wait before looking for the result.
bool MapBot::tap(const std::string& path) {
    engine::GameObject* object = engine::GameObject::find(path);
    if (!object) return false;
    input_->click(nextFrame(), engine::PathInput::screenPoint(*object));
    return true;
}

// Provinces are world objects, not UI, so the label anchor is projected through the map camera to
// get the point to click. False when the map, the camera, the province or its anchor is absent.
bool MapBot::tapProvince(const std::string& city) {
    Map* map = Map::instance.get();
    MapCamera* camera = MapCamera::instance.get();
    if (!map || !camera || !camera->cam || !map->mapRoot) return false;
    engine::GameObject* node = map->mapRoot->findChild(city);
    engine::GameObject* anchor = node ? node->findChild("labelAnchor") : nullptr;
    if (!anchor) return false;
    const engine::Vector3 at = camera->cam->worldToScreenPoint(anchor->transform().position());
    input_->click(nextFrame(), {at.x, at.y});
    return true;
}

// The first wait gives the dialog time to appear and the last gives its answer time to act. A path
// that is not there is passed over, since the tap's result is not used.
engine::Routine MapBot::answer(const std::string& path) {
    co_await engine::WaitRealSeconds{0.5f};
    co_await pause();
    tap(path);
    co_await engine::WaitRealSeconds{0.5f};
}

// Wraps steps() so that done_ is set whichever early return ended it, while finished_ is set only
// where an action got through.
engine::Routine MapBot::play() {
    co_await steps();
    done_ = true;
}

engine::Routine MapBot::survey(const std::string& button) {
    if (!tap(button)) co_return;
    co_await answer("Canvas/MessageDialog/insideBgr/buttons/okButton");
    // No survey dialog after the yes means the survey did not start, for instance because its
    // price check failed; the bot then ends unfinished.
    if (!engine::GameObject::find("Canvas/SurveyDialog")) co_return;
    // A player reads the new figures before closing them.
    co_await engine::WaitRealSeconds{0.5f};
    co_await answer("Canvas/SurveyDialog/insideBgr/closeButton");
    finished_ = true;
}

engine::Routine MapBot::steps() {
    co_await engine::WaitRealSeconds{0.5f};
    // The day's summary greets a player who comes back after a passed day.
    if (engine::GameObject::find(kSummaryClose)) co_await answer(kSummaryClose);
    co_await pause();
    if (action_ == Action::Back) {
        finished_ = tap("Canvas/backButton");
        co_return;
    }
    if (action_ == Action::NationalSurvey) {
        // The nationwide button is looked for in the national view, so a selected city is left
        // first and the panel given time to rebuild.
        if (!Map::selectedCity.empty()) {
            tap("Canvas/Screen/nationalHolder/nationalButton");
            co_await engine::WaitRealSeconds{0.5f};
            co_await pause();
        }
        co_await survey(std::string(kPanel) + "allSurvey");
        co_return;
    }
    // The chance of a slip is 0.7 at skill 0, 0.35 at skill 0.5 and none at skill 1.
    if (engine::Random::value() < (1.0f - skill_) * 0.7f) {
        // Another province by mistake, then the right one.
        std::vector<std::string> others;
        if (Map* map = Map::instance.get(); map && map->mapRoot) {
            for (engine::GameObject* node : map->mapRoot->children()) {
                if (node->name() != target_) others.push_back(node->name());
            }
        }
        // Counted as a mistake only when the wrong province could really be clicked.
        if (!others.empty() && tapProvince(engine::Random::pick(others))) {
            ++mistakes_;
            co_await engine::WaitRealSeconds{0.4f};
            co_await pause();
        }
    }
    if (!tapProvince(target_)) co_return;
    co_await engine::WaitRealSeconds{0.5f};
    co_await pause();
    const bool here = CurrentGame::city() == target_;
    // Auto is resolved here, once the target is known to be the leader's city or not; an action
    // named by the caller is kept as it is. In the leader's city skill 0.6 gives the meeting and
    // 0.4 the penalty; elsewhere it is the trip.
    Action action = action_;
    // A confident player takes the rally; an unsure one the penalty shoot-out.
    if (action == Action::Auto) action = !here ? Action::Travel : skill_ >= 0.5f ? Action::Meeting : Action::Penalty;
    switch (action) {
        case Action::Survey: co_await survey(std::string(kPanel) + "survey"); co_return;
        case Action::Office: finished_ = tap(std::string(kPanel) + "addPartyOffice"); co_return;
        case Action::ShowCity: finished_ = tap(std::string(kPanel) + "showCity"); co_return;
        case Action::Travel:
            if (!tap(std::string(kPanel) + "gotoCity")) co_return;
            break;
        // Only the meeting and the penalty arrive here: Auto has been replaced above, and the
        // nationwide survey and Back have already returned.
        default: {
            if (!tap(std::string(kPanel) + "cityEvents")) co_return;
            co_await engine::WaitRealSeconds{0.5f};
            co_await pause();
            const char* choice = action == Action::Penalty ? "penalty" : "meeting";
            tap(std::string("Canvas/CityEventsDialog/insideBgr/contents/CityEventDialogItem_") + choice);
            co_await answer("Canvas/CityEventsDialog/insideBgr/okButton");
            break;
        }
    }
    co_await engine::WaitRealSeconds{0.5f};
    co_await pause();
    // Join loads the action's screen, which ends this one and the bot with it.
    finished_ = tap("Canvas/EventDialog/insideBgr/joinButton");
}

}  // namespace vorn
