#pragma once
// The Bullet world behind Physics, Rigidbody and Collider. Engine-internal: game code uses
// physics.h, rigidbody.h and collider.h. Changes to bodies and colliders are collected and
// applied before the next step or query, so a builder may add them in any order.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btDefaultMotionState;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;
class Scene;

class PhysicsWorld {
public:
    static PhysicsWorld& instance();

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodySettingsChanged(Rigidbody& body);

    // The Bullet body of a rigidbody in the simulation (after pending changes), or null.
    btRigidBody* bulletBody(const Rigidbody& body);
    Rigidbody* bodyOf(const Collider& collider);
    void setKinematicTarget(Rigidbody& body, Vector3 position, Quaternion rotation);
    void teleport(Rigidbody& body, Vector3 position, Quaternion rotation);

    Vector3 gravity();
    void setGravity(Vector3 gravity);
    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                      bool hitTriggers);
    void step(float seconds);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Applies pending additions, removals and shape changes.
    void flush();

private:
    struct ColliderState {
        long long order = 0;
        Rigidbody* body = nullptr;        // the body it is a part of
        Rigidbody* reportBody = nullptr;  // the nearest body above it, triggers included
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> standalone;
        Vector3 lastPosition{};
        Quaternion lastRotation{};
        bool dirty = true;
    };
    struct BodyState {
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btDefaultMotionState> motion;
        std::vector<Collider*> parts;  // compound child index -> collider
        Vector3 lastPosition{};
        Quaternion lastRotation{};
        std::optional<std::pair<Vector3, Quaternion>> kinematicTarget;
        bool dirty = true;
    };
    using PairKey = std::pair<const Collider*, const Collider*>;
    struct Touch {
        Vector3 point;
        Vector3 normalOnFirst;  // from the second collider toward the first
    };
    struct Event {
        bool begin;
        bool trigger;
        Handle<Collider> a;
        Handle<Collider> b;
        Touch touch;
    };

    PhysicsWorld();
    Rigidbody* nearestBody(const Collider& collider) const;
    void rebuildBody(Rigidbody& rb, BodyState& state);
    void makeStandalone(Collider& collider, ColliderState& state);
    void dropStandalone(ColliderState& state);
    void removeBulletBody(BodyState& state, bool keepMotion = true);
    void syncBeforeStep(bool applyMoves);
    void syncAfterStep();
    void collectTouches(std::map<PairKey, Touch>& touches);
    Collider* resolve(const btCollisionObject* object, int childIndex);
    void deliver(const Event& event);
    void deliverTo(Collider& own, Collider& other, bool begin, bool trigger, Vector3 point, Vector3 normal);
    void forgetPairsOf(const Collider* collider);
    void checkSceneGravity();
    void resetAll();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::unordered_map<Collider*, ColliderState> colliders_;
    std::unordered_map<Rigidbody*, BodyState> bodies_;
    std::map<PairKey, Touch> touching_;
    long long nextOrder_ = 0;
    bool dirty_ = false;
    const Scene* gravityScene_ = nullptr;
    std::array<std::uint32_t, 32> layerMatrix_;
    std::unique_ptr<btOverlapFilterCallback> layerFilter_;
};

}  // namespace engine
