#pragma once
// The rally's camera shots: each shot is a camera that glides from its start to its end pose;
// the director plays them in turn, and the closing shot once when the last set is over.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"

namespace vorn {

class MitingCamera : public engine::Component {
public:
    float duration = 5;
    float waitAfter = 2;
    engine::Vector3 tweenStartPosition;
    engine::Vector3 tweenStartRotation;
    engine::Vector3 tweenEndPosition;
    engine::Vector3 tweenEndRotation;

    void placeAtStart();
};

class MitingCameraSeletor : public engine::Component {
public:
    static engine::Handle<MitingCameraSeletor> instance;

    std::vector<engine::Handle<MitingCamera>> cams;
    int currentId = 0;
    engine::RoutineHandle camRoutine;

    void doFinishCam();

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine playShots();
    void activate(int id, bool active);
};

}  // namespace vorn
