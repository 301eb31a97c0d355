#pragma once
// The base of controls: whether it responds (its own flag and the canvas groups above it)
// and the tint of its target graphic: normal, pressed while held, dimmed when not interactable.
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool interactable = true;
    Handle<Component> targetGraphic;  // a graphic; this object's graphic when not set
    Color normalTint = Color::white();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

protected:
    void lateUpdate() override;
    void onCloned(const CloneMap& map) override;
    Graphic* graphic() const;

private:
    bool pressed_ = false;
};

}  // namespace engine
