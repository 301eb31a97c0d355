#pragma once
// Holds and steps every running tween, once per frame after the routines.
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& instance();

    TweenHandle add(std::shared_ptr<Tween> tween);
    void step(float scaledDelta, float realDelta);
    // Tweens on that object (not on its children).
    void kill(const GameObject* target, bool complete = false);
    void killAll(bool complete = false);
    int activeCount() const;

private:
    TweenManager();
    std::vector<std::shared_ptr<Tween>> tweens_;
    int stepDepth_ = 0;
};

}  // namespace engine
