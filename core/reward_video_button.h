#pragma once
// Keeps a button that offers a rewarded video non-interactive until a video is ready: from
// the end of the frame it was enabled in, it asks once per second of real time, and makes
// the button interactive at the first yes.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"

namespace vorn {

class RewardVideoButton : public engine::Component {
public:
    RewardVideoButton() = default;
    RewardVideoButton(const RewardVideoButton& other) : engine::Component(other) {}

    engine::Handle<engine::Button> selfButton;
    engine::RoutineHandle checkRewardedRoutine;

    // Disables the button again and starts a new check (when the button is inactive, the
    // check starts when it is shown).
    void restart();
    // Restarts every such button under the screen's "Canvas", inactive ones included.
    static void restartAll();

protected:
    void awake() override;
    void onEnable() override;

private:
    engine::Routine checkRewarded();
};

}  // namespace vorn
