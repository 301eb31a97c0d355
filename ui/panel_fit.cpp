/*
 * Works out the scale from the panel's fixed size and the parent's current size, then rewrites the
 * root's anchors, offsets and scale from it.
 */
#include "ui/panel_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "ui/theme.h"

namespace vorn {

float PanelFit::scaleFor(engine::Vector2 panelSize, engine::Vector2 parentSize) {
    const float room = 2 * Theme::Spacing::screenMargin;
    // Sizes that cannot be fitted give 1, which keeps the result above zero so that fit can divide
    // by it.
    if (panelSize.x <= 0 || panelSize.y <= 0 || parentSize.x <= room || parentSize.y <= room) return 1.0f;
    return std::min({1.0f, (parentSize.x - room) / panelSize.x, (parentSize.y - room) / panelSize.y});
}

void PanelFit::fit() {
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vector2 parent = rect->parentRect().size();
    const float scale = scaleFor(panelSize_, parent);
    // Grown by 1/scale and shrunk by scale, the root covers its parent exactly.
    const engine::Vector2 grow = parent * ((1.0f / scale - 1.0f) * 0.5f);
    // For a parent 1000 wide and scale 0.8, grow.x is 125: the root becomes 1250 wide and shows as
    // 1000.
    rect->setAnchors({0, 0}, {1, 1});
    rect->setOffsetMin({-grow.x, -grow.y});
    rect->setOffsetMax(grow);
    transform().setLocalScale({scale, scale, 1.0f});
}

}  // namespace vorn
