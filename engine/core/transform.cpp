/*
 * Works out world poses by walking up the parent chain on each call. Nothing is cached, so a
 * change to a parent shows in its children at once, and the cost of a read grows with depth. The
 * world setters convert into the parent's space and store only local values. Hierarchy calls go to
 * the owning GameObject, with a missing object returned as null.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// Rotation whose forward axis is `forward` and whose up axis leans toward `up`.
Quaternion fromBasis(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    Vector3 r = Vector3::cross(up, f).normalized();
    // Parallel vectors have a zero cross product, which normalized leaves at zero. Looking
    // straight up with the default up vector then takes (-1, 0, 0) as the right axis.
    if (r.length() < 1e-6f) r = Vector3::cross(Vector3::forward(), f).normalized();  // up parallel to forward
    const Vector3 u = Vector3::cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it solves for, so the choice keeps that
    // divisor away from zero. A half turn about y has trace -1 and takes the m11 branch: s is 4, y
    // is 1 and w is 0.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().multiplyPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 position) {
    const Transform* p = parent();
    // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as (2, 0, 0).
    localPosition_ = p ? p->worldToLocalMatrix().multiplyPoint(position) : position;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quaternion rotation) {
    const Transform* p = parent();
    // The parent's inverse goes on the left so that it cancels in rotation(), which multiplies
    // parent by local. Normalizing limits rounding drift.
    localRotation_ = (p ? p->rotation().inverse() * rotation : rotation).normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), localScale_) : localScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    // The local matrix stands on the right, so a point passes through this object's pose first and
    // its parent's after.
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 direction = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (direction.length() < 1e-6f) return;
    setRotation(fromBasis(direction, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    owner_->setParent(parent ? &parent->gameObject() : nullptr, keepWorldPose);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::child(int index) const {
    GameObject* c = owner_->child(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* found = owner_->findChild(path);
    return found ? &found->transform() : nullptr;
}

}  // namespace engine
