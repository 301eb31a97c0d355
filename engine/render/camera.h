#pragma once
// A view into the scene. Cameras draw in ascending depth, each into its viewport of the
// screen or into its target texture. Screen points are in pixels from the bottom left.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

enum class Projection { Perspective, Orthographic };
enum class ClearFlags { SolidColor, DepthOnly, Nothing };

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

class Camera : public Component {
public:
    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    Rect viewport{0, 0, 1, 1};  // fraction of the target
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    unsigned cullingMask = ~0u;  // bit n draws objects of layer n
    std::shared_ptr<RenderTexture> targetTexture;

    // The pixel size of what the camera draws into (its target or the screen).
    int targetWidth() const;
    int targetHeight() const;
    PixelRect pixelRect() const;
    float aspect() const;

    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    // x, y in pixels of the target; z the distance in front of the camera.
    Vector3 worldToScreenPoint(Vector3 world) const;
    Ray screenPointToRay(Vector2 screen) const;

    static Matrix4 perspective(float fovDegrees, float aspect, float nearClip, float farClip);
    static Matrix4 orthographic(float halfHeight, float aspect, float nearClip, float farClip);
};

}  // namespace engine
