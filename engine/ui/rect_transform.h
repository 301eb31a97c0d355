#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top right). The pivot
// is the point of the element's own rectangle that sits at the anchored position. With both
// anchors at one point the element keeps its size (`sizeDelta`); with stretched anchors its
// edges follow the parent's, moved by the edge offsets. Units are canvas units, y up.
//
// The layout pass of the canvas writes the object's local position from these values, so a
// rect transform is placed like any transform: parents' scale and rotation apply.
#include "engine/core/component.h"
#include "engine/core/tween_targets.h"
#include "engine/render/rect.h"

namespace engine {

class RectTransform : public Component, public AnchoredRectTarget {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    void setAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
    void setAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
    void setAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setPivot(Vector2 pivot) { pivot_ = pivot; }

    // From the anchor reference point to the pivot.
    Vector2 anchoredPosition() const override { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 position) override { anchoredPosition_ = position; }
    Vector2 sizeDelta() const override { return sizeDelta_; }
    void setSizeDelta(Vector2 size) override { sizeDelta_ = size; }

    // Lower-left and upper-right edges, measured from the corresponding anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 offset);
    void setOffsetMax(Vector2 offset);

    // Fills the parent: anchors (0,0)-(1,1), offsets 0.
    void stretchToParent();
    // Anchors and pivot at one point of the parent, the given size, the given position.
    void place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivot = {0.5f, 0.5f});

    // The element's rectangle in its own local space (its pivot at the origin), from the size
    // of the parent at the last layout.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle used by the last layout.
    const Rect& parentRect() const { return parentRect_; }

    // Corners in screen pixels (bottom left, top left, top right, bottom right) and their bounds.
    void screenCorners(Vector2 out[4]) const;
    Rect screenRect() const;
    // Whether a screen point falls inside the (possibly rotated) rectangle.
    bool containsScreenPoint(Vector2 screen) const;
    Vector2 screenToLocal(Vector2 screen) const;

    // Places this element in `parentRect` (the parent's local rectangle): writes the local position.
    void applyLayout(const Rect& parentRect);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Rect parentRect_{};
};

}  // namespace engine
