#pragma once
// The single busy spinner. `show` makes it when none is on screen (a second show changes
// nothing, not even its timer); with a wait time above 0 it hides itself after that many
// seconds of real time, also while the game is paused. One `hide` removes it.
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"

namespace vorn {

class ActivityIndicator : public engine::Component {
public:
    static void show(float _waitTime);
    static void hide();

    static engine::Handle<ActivityIndicator> mInstance;
    engine::Handle<engine::RectTransform> indicatorRect;
    engine::RoutineHandle waitTimer;

    static constexpr float kDegreesPerSecond = -100.0f;

protected:
    void update() override;
    void onCloned(const engine::CloneMap& map) override;

private:
    engine::Routine hideAfter(float seconds);
};

}  // namespace vorn
