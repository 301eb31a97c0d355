#pragma once
// An attacking deputy: it runs along its own z axis at the vice president, a kicker leaping
// half way, and strikes at striking distance (its animation's events reach the council).
// Knocked down it falls back and lies where it fell.
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace vorn {

class Deputy : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr float kStrikeZ = 4.5f;

    engine::Handle<engine::Animator> anim;
    int side = 0;  // 0 left, 1 right
    bool isKicker = false;

    int slotId() const { return m_slotId; }
    void setSlotId(int slot);
    // Starts the run from the slot's place; `runDuration` seconds up to striking distance.
    void init(int slot, float runDuration);
    void defeated();
    bool isDefeated() const { return defeated_; }
    float z() const;

    void onAnimationEvent(const engine::AnimationEvent& event) override;

private:
    engine::Routine run(float runDuration);
    engine::Routine moveZ(float to, float duration);

    int m_slotId = 0;
    bool defeated_ = false;
    engine::RoutineHandle run_;
};

}  // namespace vorn
