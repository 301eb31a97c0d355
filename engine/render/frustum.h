#pragma once
// The six planes of what a camera sees, taken from its projection times view matrix
// (clip space from -w to w on every axis), so a box can be tested before it is drawn.
#include <array>

#include "engine/core/matrix4.h"
#include "engine/render/bounds.h"

namespace engine {

class Frustum {
public:
    static Frustum fromViewProjection(const Matrix4& viewProjection);
    // False only when the box lies wholly outside one plane: a box across an edge is kept.
    bool intersects(const Bounds& bounds) const;

private:
    struct Plane {
        Vector3 normal;  // points inward
        float distance = 0.0f;
    };
    std::array<Plane, 6> planes_{};
};

}  // namespace engine
