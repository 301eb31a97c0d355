/*
 * Finds out whether placed pieces overlap, colours those that do, and holds a piece within its
 * bounds. refreshCollision compares the piece's world box with those of its active siblings and
 * hands the result to setCollided, which repaints only on a change. Only the piece asked is
 * updated, so the caller must ask each one.
 */
#include "hq/rooms/interior_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace vorn {

namespace {

struct Box {
    engine::Vector3 min, max;
};

// The box stays along the world's axes: its centre moves with the piece, its size only scales.
// fabs keeps min below max under a mirrored scale. No collider means no box, and so no overlap.
std::optional<Box> worldBox(const InteriorObject& piece) {
    const auto* collider = piece.gameObject().getComponent<engine::BoxCollider>();
    if (!collider) return std::nullopt;
    const engine::Transform& t = piece.transform();
    const engine::Vector3 centre = t.transformPoint(collider->center());
    const engine::Vector3 scale = t.lossyScale();
    const engine::Vector3 size = collider->size();
    const engine::Vector3 half{std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, std::fabs(size.z * scale.z) / 2};
    return Box{centre - half, centre + half};
}

// Pieces that only touch, or hang a hair apart on the wall, are apart.
constexpr float kTouch = 0.01f;

}  // namespace

bool InteriorObject::overlaps(const InteriorObject& other) const {
    if (&other == this) return false;
    const auto a = worldBox(*this), b = worldBox(other);
    if (!a || !b) return false;
    // Boxes overlap only if they do so on all three axes. If one ends at x = 2.85 and the next
    // begins at 2.845, 2.845 < 2.84 fails and they count as apart.
    return a->min.x < b->max.x - kTouch && b->min.x < a->max.x - kTouch && a->min.y < b->max.y - kTouch &&
           b->min.y < a->max.y - kTouch && a->min.z < b->max.z - kTouch && b->min.z < a->max.z - kTouch;
}

void InteriorObject::refreshCollision() {
    bool hit = false;
    if (engine::GameObject* root = gameObject().parent()) {
        for (engine::GameObject* sibling : root->children()) {
            const auto* other = sibling->getComponent<InteriorObject>();
            if (!other || other == this || !sibling->activeSelf()) continue;
            if (overlaps(*other)) {
                hit = true;
                break;
            }
        }
    }
    setCollided(hit);
}

void InteriorObject::clampIntoBounds() {
    if (!constraints.active) return;
    engine::Vector3 p = transform().localPosition();
    // std::clamp needs each minimum to be no greater than its maximum.
    p.x = std::clamp(p.x, constraints.minX, constraints.maxX);
    if (onWall) {
        p.y = std::clamp(p.y, constraints.minY, constraints.maxY);
    } else {
        p.z = std::clamp(p.z, constraints.minZ, constraints.maxZ);
    }
    transform().setLocalPosition(p);
}

void InteriorObject::setCollided(bool value) {
    if (value == collided_) return;
    collided_ = value;
    // Gathered once, so a renderer added to the piece later is not tinted.
    if (tinted_.empty()) {
        // The colours it was placed with, kept the first time it turns red.
        for (auto* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>(true)) {
            tinted_.emplace_back(renderer);
            colours_.push_back(renderer->material.color);
        }
    }
    for (size_t i = 0; i < tinted_.size(); ++i) {
        engine::MeshRenderer* renderer = tinted_[i].get();
        if (!renderer) continue;
        // Mixed from the kept colour, not the current one, so turning red repeatedly never drifts:
        // a white part's green goes from 255 to about 157 and back to 255.
        const engine::Color c = colours_[i];
        // Half red: the piece still shows what it is.
        renderer->material.color = value ? engine::Color{(c.r + kCollidedTint.r) / 2, (c.g + kCollidedTint.g) / 2,
                                                         (c.b + kCollidedTint.b) / 2, c.a}
                                         : c;
    }
}

}  // namespace vorn
