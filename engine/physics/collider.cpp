/*
 * Builds Bullet shapes from collider settings and reports changes to the physics world. The
 * setters store the new value and call shapeChanged, which only passes the news on. The world
 * calls createShape later with the object's world scale, so the scale is worked into the
 * dimensions themselves.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

using bullet::toBt;

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::instance().bodyOf(*this); }

void Collider::shapeChanged() {
    // A collider that is not active needs no report: onEnable adds it to the world afresh, and its
    // shape is then built from the current values.
    if (isActiveAndEnabled()) PhysicsWorld::instance().colliderChanged(*this);
}

void Collider::onEnable() { PhysicsWorld::instance().addCollider(*this); }
void Collider::onDisable() { PhysicsWorld::instance().removeCollider(*this); }

void BoxCollider::setSize(Vector3 size) {
    size_ = size;
    shapeChanged();
}

btCollisionShape* BoxCollider::createShape(Vector3 scale) const {
    // btBoxShape takes half extents: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
    return new btBoxShape(toBt(bullet::absolute(Vector3::scale(size_, scale)) * 0.5f));
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

btCollisionShape* SphereCollider::createShape(Vector3 scale) const {
    const Vector3 s = bullet::absolute(scale);
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    return new btSphereShape(radius_ * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::setSize(float radius, float height) {
    radius_ = radius;
    height_ = height;
    shapeChanged();
}

btCollisionShape* CapsuleCollider::createShape(Vector3 scale) const {
    const Vector3 s = bullet::absolute(scale);
    const float radius = radius_ * std::max(s.x, s.z);
    // Bullet's capsule height leaves out the caps. Radius 0.5 and height 2 give a cylinder of 1; a
    // height below twice the radius gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, height_ * s.y - 2.0f * radius);
    return new btCapsuleShape(radius, cylinder);
}

namespace {

// A triangle mesh shape that owns the mesh it reads.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is initialized before mesh_, so it reads the pointer while the argument still owns
    // the mesh; the move does not change the address.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

MeshCollider::MeshCollider(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

btCollisionShape* MeshCollider::createShape(Vector3 scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    const size_t vertexCount = vertices_.size();
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        // A triangle with an index past the vertices is dropped whole. One or two indices left
        // over at the end never enter the loop.
        if (indices_[i] >= vertexCount || indices_[i + 1] >= vertexCount || indices_[i + 2] >= vertexCount) continue;
        mesh->addTriangle(toBt(Vector3::scale(vertices_[indices_[i]], scale)),
                          toBt(Vector3::scale(vertices_[indices_[i + 1]], scale)),
                          toBt(Vector3::scale(vertices_[indices_[i + 2]], scale)));
    }
    // Bullet cannot build a tree over no triangles; an empty mesh stands as a point.
    if (mesh->getNumTriangles() == 0) return new btSphereShape(0.0f);
    return new OwnedMeshShape(std::move(mesh));
}

btCollisionShape* MeshCollider::createHullShape(Vector3 scale) const {
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
    // points.
    for (const Vector3& v : vertices_) hull->addPoint(toBt(Vector3::scale(v, scale)), false);
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace engine
