/*
 * Carries one attacker from its spawn to its strike or its fall. init() places it and starts the
 * run() coroutine, which moves it along local z and fires the animation triggers; the blow itself
 * reaches the council later, from an animation event. defeated() cuts off both paths by stopping
 * the coroutine and setting the flag that mutes later events.
 */
#include "minigames/law/deputy.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "minigames/law/council.h"
#include "minigames/law/law_rules.h"

namespace vorn {

void Deputy::setSlotId(int slot) {
    m_slotId = LawRules::clampSlot(slot);
    // This also puts z back to 0, so it has to come before the run, which takes its starting z
    // from here.
    transform().setLocalPosition({LawRules::slotX(m_slotId), 0, 0});
}

float Deputy::z() const { return transform().localPosition().z; }

void Deputy::init(int slot, float runDuration) {
    setSlotId(slot);
    isKicker = engine::Random::rangeExclusive(0, 2) == 1;
    run_ = startRoutine(run(runDuration));
}

engine::Routine Deputy::moveZ(float to, float duration) {
    const float from = z();
    float t = 0;
    while (t < duration) {
        co_await engine::WaitForNextFrame{};
        t += engine::Time::deltaTime();
        engine::Vector3 p = transform().localPosition();
        // The cap makes the last step land exactly on the target, however long the frame was.
        p.z = from + (to - from) * std::min(1.0f, t / duration);
        transform().setLocalPosition(p);
    }
}

engine::Routine Deputy::run(float runDuration) {
    if (isKicker) {
        co_await moveZ(2.0f, runDuration * 0.5f);
        if (anim) anim->setTrigger("flyKick");
        // The leap overshoots and settles back: with a run of 3 s, z reaches 2 at 1.5 s, 4.8 at 3
        // s and 4.5 at 3.1 s.
        co_await moveZ(4.8f, runDuration * 0.5f);
        co_await moveZ(kStrikeZ, 0.1f);
    } else {
        co_await moveZ(kStrikeZ, runDuration);
    }
    if (anim) anim->setTrigger("punch");
}

void Deputy::defeated() {
    if (defeated_) return;
    defeated_ = true;
    run_.stop();
    if (Council* council = Council::instance.get()) council->removeFromDeputies(*this);
    if (anim) anim->setTrigger("punched" + std::to_string(engine::Random::rangeExclusive(1, 3)));
    engine::Tweens::localRotate(gameObject(), {0, engine::Random::range(-40.0f, 40.0f), 0}, 1.0f);
    engine::Tweens::localMoveZ(gameObject(), engine::Random::range(3.0f, 4.3f), 1.0f).setEase(engine::Ease::InQuad);
}

void Deputy::onAnimationEvent(const engine::AnimationEvent& event) {
    Council* council = Council::instance.get();
    if (defeated_ || !council) return;
    if (event.name == "DeputyPunchEvent") council->onPuched(side, false, true);
    if (event.name == "DeputyKickEvent") council->onPuched(side, true, false);
}

}  // namespace vorn
