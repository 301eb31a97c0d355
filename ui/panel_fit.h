#pragma once
// Keeps a dialog whose panel was laid out taller (or wider) than the screen wholly on screen:
// the dialog's full-screen root is scaled down around the centre and grown by the same factor,
// so the backdrop still covers the screen and the panel with its buttons fits inside it.
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vorn {

class PanelFit : public engine::Component {
public:
    explicit PanelFit(engine::Vector2 panelSize) : panelSize_(panelSize) {}
    PanelFit(const PanelFit&) = default;

    // The scale that fits the panel into a parent of that size, inside the screen margin; at most 1.
    static float scaleFor(engine::Vector2 panelSize, engine::Vector2 parentSize);

protected:
    void awake() override { fit(); }
    void update() override { fit(); }

private:
    void fit();

    engine::Vector2 panelSize_;
};

}  // namespace vorn
