#pragma once
// Position, rotation and scale of a game object relative to its parent, and the world pose
// derived from the chain of parents. The hierarchy itself is kept by GameObject; the
// parent/child accessors here are the same tree seen from the transform.
#include <string_view>

#include "engine/core/matrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion rotation) { localRotation_ = rotation.normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::euler(degrees); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale) { localScale_ = scale; }

    Vector3 position() const;
    void setPosition(Vector3 position);
    Quaternion rotation() const;
    void setRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    // World scale, ignoring the skew a rotated non-uniform parent scale would add.
    Vector3 lossyScale() const;

    Matrix4 localMatrix() const { return Matrix4::trs(localPosition_, localRotation_, localScale_); }
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 transformPoint(Vector3 local) const { return localToWorldMatrix().multiplyPoint(local); }
    Vector3 inverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().multiplyPoint(world); }
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    // Moves along the object's own axes.
    void translate(Vector3 localOffset) { localPosition_ += localRotation_ * localOffset; }
    // Turns about the object's own axes by Euler degrees.
    void rotate(Vector3 degrees) { setLocalRotation(localRotation_ * Quaternion::euler(degrees)); }
    // Turns the forward axis toward a world point.
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const;
    // `keepWorldPose` true keeps the world position, rotation and scale; false keeps the local ones.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const;
    Transform* child(int index) const;
    // Path of child names below this one ("Panel/OK"), inactive children included.
    Transform* find(std::string_view path) const;

private:
    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
