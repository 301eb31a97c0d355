/*
 * Combines the groups on an object and all its ancestors, skipping disabled ones; with no groups
 * the alpha is 1 and both permissions hold.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

float CanvasGroup::combinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (auto* g : o->getComponents<CanvasGroup>()) {
            // Two nested groups at 0.5 give 0.25.
            if (g->enabled()) alpha *= g->alpha();
        }
    }
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (auto* g : o->getComponents<CanvasGroup>()) {
            // One refusal anywhere on the way up decides, and a nearer group cannot override it.
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (auto* g : o->getComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts) return false;
        }
    }
    return true;
}

}  // namespace engine
