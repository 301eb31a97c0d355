/*
 * Plays the election screens by polling: each update adds up real time, asks which object to tap
 * next and sends a click to its screen point. The choice is made anew from the objects that exist
 * at that moment, so the bot follows the screens without being told of changes. Only three things
 * are remembered between taps: the time spent on the map, that the map was opened, and that a skip
 * was refused.
 */
#include "election/election_bot.h"

#include <algorithm>

#include "election/election_day_overlay.h"
#include "election/election_process.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"

namespace vorn {

namespace {

constexpr const char* kAskOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kAskCancel = "Canvas/MessageDialog/insideBgr/buttons/cancelButton";

bool shown(const std::string& path) { return engine::GameObject::find(path) != nullptr; }

}  // namespace

std::string ElectionBot::nextTap() const {
    if (engine::GameObject* root = engine::GameObject::find("ElectionDay")) {
        auto* overlay = root->getComponent<ElectionDayOverlay>();
        return overlay && overlay->ready() ? "ElectionDayCanvas/continueButton" : "";
    }
    ElectionProcess* process = ElectionProcess::instance.get();
    if (!process) return {};
    // Tested before the plain message dialog, because a retry question over the score uses the
    // same object paths as the skip question.
    if (shown("Canvas/ScoreDialog")) {
        // A score that could not be sent asks to retry; the bot gives it up rather than wait.
        if (shown(kAskCancel)) return kAskCancel;
        return shown("Canvas/ScoreDialog/insideBgr/closeButton") ? "Canvas/ScoreDialog/insideBgr/closeButton" : "";
    }
    // After one refusal even an unsure player answers OK, otherwise the finish button and this
    // question would alternate for ever.
    if (shown("Canvas/MessageDialog")) return refusedSkip_ || skill_ >= 0.5f ? kAskOk : kAskCancel;
    const bool unsure = skill_ < 0.5f;
    if (unsure && !lookedAtMap_) return "Canvas/Screen/tvMapButton";
    // The map stays open until three seconds of watching have added up; the next line then taps
    // the same button to close it.
    if (unsure && process->mapState && watched_ < 3.0f) return {};
    if (process->mapState) return "Canvas/Screen/tvMapButton";
    return "Canvas/Screen/finishButton";
}

void ElectionBot::update() {
    // Unscaled time keeps the bot acting while the game is paused with time scale 0.
    const float step = engine::Time::unscaledDeltaTime();
    waited_ += step;
    if (ElectionProcess* process = ElectionProcess::instance.get(); process && process->mapState) watched_ += step;
    // A sure player acts within a third of a second, an unsure one takes up to two.
    const float pause = 0.3f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 1.7f;
    // Skill 1 gives 0.3 s between taps, 0.5 gives 1.15 s and 0 gives 2 s. The wait restarts only
    // after a tap, so with nothing to tap the bot looks again every frame.
    if (waited_ < pause) return;
    const std::string path = nextTap();
    if (path.empty()) return;
    engine::GameObject* target = engine::GameObject::find(path);
    if (!target) return;
    waited_ = 0.0f;
    if (path == "Canvas/Screen/tvMapButton") lookedAtMap_ = true;
    // A cancel under the score dialog gives up a send and must not count as a refused skip.
    if (path == kAskCancel && !shown("Canvas/ScoreDialog")) refusedSkip_ = true;
    input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*target));
}

}  // namespace vorn
