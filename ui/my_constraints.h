#pragma once
// Bounds that camera controllers and movable furniture clamp positions into (when active).
namespace vorn {

struct MyConstraints {
    bool active = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

    MyConstraints() = default;
    MyConstraints(float minX_, float maxX_, float minY_, float maxY_)
        : active(true), minX(minX_), maxX(maxX_), minY(minY_), maxY(maxY_) {}
    MyConstraints(float minX_, float maxX_, float minY_, float maxY_, float minZ_, float maxZ_)
        : active(true), minX(minX_), maxX(maxX_), minY(minY_), maxY(maxY_), minZ(minZ_), maxZ(maxZ_) {}
};

}  // namespace vorn
