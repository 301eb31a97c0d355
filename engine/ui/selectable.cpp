/*
 * Keeps a pressed flag from pointer events and shows it, together with the interactable state, as
 * a tint on the graphic.
 */
#include "engine/ui/selectable.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

// A target that is not a Graphic falls back to the one on this object.
Graphic* Selectable::graphic() const {
    if (auto* g = dynamic_cast<Graphic*>(targetGraphic.get())) return g;
    return getComponent<Graphic>();
}

void Selectable::onPointerDown(PointerEventData&) { pressed_ = isInteractable(); }

void Selectable::onPointerUp(PointerEventData&) { pressed_ = false; }

// Re-evaluated on each call, so disabled wins even during a press.
void Selectable::lateUpdate() {
    Graphic* g = graphic();
    if (!g) return;
    if (!isInteractable()) g->setTint(disabledTint);
    else g->setTint(pressed_ ? pressedTint : normalTint);
}

void Selectable::onCloned(const CloneMap& map) { targetGraphic = map.map(targetGraphic); }

}  // namespace engine
