#pragma once
// Settings for a whole subtree: its opacity, whether its controls respond, and whether its
// graphics catch pointer hits. Groups nest: alphas multiply, the other two must all allow.
#include "engine/core/component.h"
#include "engine/core/tween_targets.h"

namespace engine {

class CanvasGroup : public Component, public AlphaTarget {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }
    bool interactable = true;
    bool blocksRaycasts = true;

    // Over every enabled group from the object up to its canvas.
    static float combinedAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
