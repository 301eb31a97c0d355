/*
 * Converts between world space, view space and target pixels for one camera. The pixel rectangle
 * comes from the viewport and target size, and sets the aspect that the projection and both screen
 * conversions use. Nothing is cached: each call reads the current fields and transform, so changes
 * take effect at once.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace engine {

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Renderer::screenWidth(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Renderer::screenHeight(); }

PixelRect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {static_cast<int>(std::lround(viewport.x * w)), static_cast<int>(std::lround(viewport.y * h)),
            static_cast<int>(std::lround(viewport.width * w)), static_cast<int>(std::lround(viewport.height * h))};
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    // A viewport that rounds to zero height gives 1, which avoids dividing by zero.
    return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Rotation and position only: a scaled camera object should not stretch the view.
    const Transform& t = transform();
    return Matrix4::trs(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4 Camera::projectionMatrix() const {
    return projection == Projection::Perspective ? perspective(fieldOfView, aspect(), nearClip, farClip)
                                                 : orthographic(orthographicSize, aspect(), nearClip, farClip);
}

Matrix4 Camera::perspective(float fovDegrees, float aspect, float n, float f) {
    // Dividing by 360 halves the angle while converting to radians: 60 degrees gives tan(30) =
    // 0.577 and a focal of 1.732.
    const float focal = 1.0f / std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
    Matrix4 p;
    p.m[0][0] = focal / aspect;
    p.m[1][1] = focal;
    // View space looks along +z; clip w is the distance in front of the camera.
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = 1.0f;
    // Together with m[2][2] this maps depth n to -1 and f to +1 after the divide by w. The first
    // index of m is the column, so this is the z translation.
    p.m[3][2] = -2.0f * f * n / (f - n);
    p.m[3][3] = 0.0f;
    return p;
}

Matrix4 Camera::orthographic(float halfHeight, float aspect, float n, float f) {
    Matrix4 p;
    p.m[0][0] = 1.0f / (halfHeight * aspect);
    p.m[1][1] = 1.0f / halfHeight;
    p.m[2][2] = 2.0f / (f - n);
    // Depth n gives (2n - f - n) / (f - n) = -1, and f gives +1, the same range as perspective but
    // linear.
    p.m[3][2] = -(f + n) / (f - n);
    return p;
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().multiplyPoint(world);
    const Matrix4 p = projectionMatrix();
    float cx = p.m[0][0] * view.x + p.m[3][0];
    float cy = p.m[1][1] * view.y + p.m[3][1];
    const float w = projection == Projection::Perspective ? view.z : 1.0f;
    // A point level with the camera has w near 0 and skips the divide. Behind the camera w is
    // negative and x, y come out mirrored, so callers need to check the returned z.
    if (std::fabs(w) > 1e-6f) {
        cx /= w;
        cy /= w;
    }
    const PixelRect r = pixelRect();
    return {r.x + (cx * 0.5f + 0.5f) * r.width, r.y + (cy * 0.5f + 0.5f) * r.height, view.z};
}

Ray Camera::screenPointToRay(Vector2 screen) const {
    const PixelRect r = pixelRect();
    // Reverses worldToScreenPoint, taking pixels to -1..1 across the viewport; a zero-width one is
    // treated as its centre.
    const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const Transform& t = transform();
    if (projection == Projection::Orthographic) {
        // Orthographic rays are parallel: the pixel shifts the origin within the camera's plane,
        // and the direction stays forward.
        const Vector3 local{nx * orthographicSize * aspect(), ny * orthographicSize, 0};
        return {t.position() + t.rotation() * local, t.forward()};
    }
    const float halfHeight = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    // A point on the plane at distance 1, where the view is halfHeight tall each way: at 60
    // degrees the top edge is y = 0.577.
    const Vector3 local = Vector3{nx * halfHeight * aspect(), ny * halfHeight, 1.0f}.normalized();
    return {t.position(), t.rotation() * local};
}

}  // namespace engine
