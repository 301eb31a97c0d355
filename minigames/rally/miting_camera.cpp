/*
 * Runs the rally's camera shots in a loop, one active at a time, each gliding from its start pose
 * to its end pose. doFinishCam() ends the loop and plays the second shot once; currentId tells
 * both which camera is on.
 */
#include "minigames/rally/miting_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/tween/tweens.h"

namespace vorn {

engine::Handle<MitingCameraSeletor> MitingCameraSeletor::instance;

namespace {
// Clears the static handle when the registry resets, so it does not outlast its scene.
const bool kReset = engine::ResetRegistry::add("MitingCameraSeletor", [] { MitingCameraSeletor::instance = {}; });
}  // namespace

void MitingCamera::placeAtStart() {
    transform().setPosition(tweenStartPosition);
    transform().setEulerAngles(tweenStartRotation);
}

void MitingCameraSeletor::awake() { instance = this; }

void MitingCameraSeletor::start() {
    for (size_t i = 0; i < cams.size(); ++i) activate(static_cast<int>(i), false);
    // An empty list must not start the loop, which indexes cams at once.
    if (!cams.empty()) camRoutine = startRoutine(playShots());
}

void MitingCameraSeletor::activate(int id, bool active) {
    if (id >= 0 && id < static_cast<int>(cams.size()) && cams[static_cast<size_t>(id)]) {
        cams[static_cast<size_t>(id)]->gameObject().setActive(active);
    }
}

engine::Routine MitingCameraSeletor::playShots() {
    while (true) {
        MitingCamera* shot = cams[static_cast<size_t>(currentId)].get();
        if (!shot) co_return;
        activate(currentId, true);
        shot->placeAtStart();
        engine::TweenHandle glide = engine::Tweens::move(shot->gameObject(), shot->tweenEndPosition, shot->duration);
        engine::Tweens::rotate(shot->gameObject(), shot->tweenEndRotation, shot->duration);
        // Waiting for the move is enough, as the rotation has the same duration.
        co_await glide.completion();
        co_await engine::WaitSeconds{shot->waitAfter};
        activate(currentId, false);
        currentId = (currentId + 1) % static_cast<int>(cams.size());
    }
}

void MitingCameraSeletor::doFinishCam() {
    // Switch off the running shot before currentId is overwritten below.
    activate(currentId, false);
    camRoutine.stop();
    if (cams.size() < 2 || !cams[1]) return;
    currentId = 1;
    MitingCamera& shot = *cams[1];
    // The loop may have left this camera in mid-glide, and the old tweens would pull against the
    // new ones.
    engine::Tweens::kill(shot.gameObject());
    activate(1, true);
    shot.placeAtStart();
    engine::Tweens::move(shot.gameObject(), shot.tweenEndPosition, shot.duration);
    engine::Tweens::rotate(shot.gameObject(), shot.tweenEndRotation, shot.duration);
}

}  // namespace vorn
