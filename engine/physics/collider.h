#pragma once
// Collision shapes as components. A collider under an object with a Rigidbody (on the same
// object or a parent) becomes a part of that body; one without a body is static. Triggers
// never push anything: they only report what enters and leaves them. Sizes are taken in the
// object's local units and follow its world scale at the time the collider is (re)built.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape's centre in the object's local space.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);
    // The body this collider is part of, or null for a static collider or a trigger alone.
    Rigidbody* attachedRigidbody() const;

    // The shape at the given world scale; the caller owns it.
    virtual btCollisionShape* createShape(Vector3 scale) const = 0;
    // True when the shape can only stand still or be moved by code (triangle meshes).
    virtual bool isConcave() const { return false; }

protected:
    Collider() = default;
    Collider(const Collider& other) = default;
    // Size or kind changed: the physics rebuilds the shape before the next step.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;

private:
    bool isTrigger_ = false;
    Vector3 center_{};
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3::one()) : size_(size) {}
    BoxCollider(const BoxCollider&) = default;
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);
    btCollisionShape* createShape(Vector3 scale) const override;

private:
    Vector3 size_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
    SphereCollider(const SphereCollider&) = default;
    float radius() const { return radius_; }
    void setRadius(float radius);
    btCollisionShape* createShape(Vector3 scale) const override;

private:
    float radius_;
};

// Upright along the local y axis; `height` is the whole length including both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider(float radius = 0.5f, float height = 2.0f) : radius_(radius), height_(height) {}
    CapsuleCollider(const CapsuleCollider&) = default;
    float radius() const { return radius_; }
    float height() const { return height_; }
    void setSize(float radius, float height);
    btCollisionShape* createShape(Vector3 scale) const override;

private:
    float radius_;
    float height_;
};

// Triangles in local space, three indices per triangle. Meant for static or kinematic
// geometry (roads, floors); on a dynamic body it acts as the convex hull of its vertices.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    MeshCollider(const MeshCollider&) = default;
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void setMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    btCollisionShape* createShape(Vector3 scale) const override;
    bool isConcave() const override { return true; }
    // The hull form used when the mesh is part of a dynamic body.
    btCollisionShape* createHullShape(Vector3 scale) const;

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
