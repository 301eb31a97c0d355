/*
 * Converts between anchor-based values and actual rectangles. The setters change stored values
 * only; applyLayout then records the parent's rectangle and writes the local position, and rect()
 * derives the size from that record. The screen functions combine rect() with the transform's
 * matrices, taking world x and y as screen pixels, so they too reflect the last layout.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + mul(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves the lower-left edges and leaves the upper-right ones in place. With size 100, position 0
// and pivot 0.5, going from -50 to -30 gives size 80 and position 10, so the far edge stays at 50.
void RectTransform::setOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += mul(offset, Vector2{1, 1} - pivot_);
}

void RectTransform::setOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += mul(offset, pivot_);
}

void RectTransform::stretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
}

void RectTransform::place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    pivot_ = pivot;
}

Rect RectTransform::rect() const {
    const Vector2 parentSize = parentRect_.size();
    // sizeDelta is added to the anchored span: across a parent 800 wide, stretched anchors and -20
    // give 780.
    const Vector2 size = mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::applyLayout(const Rect& parentRect) {
    parentRect_ = parentRect;
    const Vector2 lo = parentRect.min() + mul(parentRect.size(), anchorMin_);
    const Vector2 hi = parentRect.min() + mul(parentRect.size(), anchorMax_);
    // The pivot also picks the reference point between the anchors; when they coincide it is the
    // anchor itself. Local z is kept.
    const Vector2 reference = lo + mul(hi - lo, pivot_);
    const Vector3 local = transform().localPosition();
    transform().setLocalPosition({reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, local.z});
}

void RectTransform::screenCorners(Vector2 out[4]) const {
    const Rect r = rect();
    const Matrix4 m = transform().localToWorldMatrix();
    const Vector3 c[4] = {{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = m.multiplyPoint(c[i]);
        out[i] = {p.x, p.y};
    }
}

// For a rotated element this is the enclosing upright box, larger than the element itself.
Rect RectTransform::screenRect() const {
    Vector2 c[4];
    screenCorners(c);
    Vector2 lo = c[0], hi = c[0];
    for (auto p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

Vector2 RectTransform::screenToLocal(Vector2 screen) const {
    const Vector3 p = transform().worldToLocalMatrix().multiplyPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

bool RectTransform::containsScreenPoint(Vector2 screen) const {
    // A collapsed element (scaled to 0 on the way in or out) has no area to hit.
    const Vector3 scale = transform().lossyScale();
    // A scale near zero also leaves no usable inverse matrix for screenToLocal.
    if (std::fabs(scale.x) < 1e-5f || std::fabs(scale.y) < 1e-5f) return false;
    return rect().contains(screenToLocal(screen));
}

}  // namespace engine
