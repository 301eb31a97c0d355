#pragma once
// Interfaces through which tweens reach properties that modules outside the core own:
// the UI's rect transforms, images, texts and canvas groups, the renderer's materials.
// A component implements the ones it has; the tweens find them with getComponent.
#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine {

// A UI rectangle: position relative to its anchors, and its size.
class AnchoredRectTarget {
public:
    virtual ~AnchoredRectTarget() = default;
    virtual Vector2 anchoredPosition() const = 0;
    virtual void setAnchoredPosition(Vector2 position) = 0;
    virtual Vector2 sizeDelta() const = 0;
    virtual void setSizeDelta(Vector2 size) = 0;
};

// Something drawn in a colour (an image, a text, a material).
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
};

// Something with its own opacity besides a colour (a canvas group); fades prefer it.
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

}  // namespace engine
