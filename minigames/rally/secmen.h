#pragma once
// The people round the rally's convoy: a voter shows the crowd's mood through its animator's
// "animState"; a bodyguard on the bus takes up his stance a few seconds in.
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace vorn {

class Secmen : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    int animState = 0;

    void setAnimState(int state);
};

class Guard : public engine::Component {
public:
    engine::Handle<engine::Animator> anim;

protected:
    void start() override;

private:
    engine::Routine takeStance();
};

}  // namespace vorn
