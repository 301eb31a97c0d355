/*
 * Keeps a Bullet world in line with the Collider and Rigidbody components and turns its contact
 * points into begin and end events. Added or changed components only set dirty flags; flush later
 * groups colliders under their nearest registered body and rebuilds what changed. A step copies
 * object poses into Bullet, simulates, copies the poses of dynamic bodies back, then compares the
 * touching pairs with those of the step before and calls the listeners. Collider states own the
 * shapes that Bullet objects use by raw pointer, so a Bullet object has to go before its shape
 * does.
 */
#include "engine/physics/physics_world.h"

#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using bullet::fromBt;
using bullet::pose;
using bullet::toBt;

namespace {

// Bullet keeps points a little apart before they touch; only these count as touching.
constexpr float kTouchSlop = 0.01f;
// Stored as the user index of a Bullet object, these tell which type its user pointer holds: a
// Collider on a standalone object, a Rigidbody on a body. The pointer must not be cast before the
// tag is checked.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

struct WorldPose {
    Vector3 position;
    Quaternion rotation;
};

// The centre offset is scaled first and rotated after: a centre of (1, 0, 0) at scale 2 lies 2
// units along the object's own x axis.
WorldPose colliderPose(const Collider& collider) {
    const Transform& t = collider.gameObject().transform();
    const Quaternion rotation = t.rotation();
    return {t.position() + rotation * Vector3::scale(collider.center(), t.lossyScale()), rotation};
}

// Works out both boxes from the current shapes and transforms instead of taking the ones stored in
// the broadphase.
bool boundsOverlap(const btCollisionObject* a, const btCollisionObject* b) {
    btVector3 minA, maxA, minB, maxB;
    a->getCollisionShape()->getAabb(a->getWorldTransform(), minA, maxA);
    b->getCollisionShape()->getAabb(b->getWorldTransform(), minB, maxB);
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

// Exact comparison is enough because the last pose was read from the same transform. An object
// nobody moved gives the very same numbers.
bool samePose(Vector3 p, Quaternion q, Vector3 lastP, Quaternion lastQ) {
    return p == lastP && q.x == lastQ.x && q.y == lastQ.y && q.z == lastQ.z && q.w == lastQ.w;
}

// Broadphase pairs pass both the kind groups and the layer matrix.
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // A custom filter callback replaces Bullet's own group and mask test, so that test has to
        // be repeated here. Both sides must accept each other.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
            return false;
        }
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // The second user index holds the object's layer, copied in when the Bullet object was
        // made.
        return !oa || !ob || world_.layersCollide(oa->getUserIndex2(), ob->getUserIndex2());
    }

private:
    const PhysicsWorld& world_;
};

}  // namespace

PhysicsWorld& PhysicsWorld::instance() {
    // Never destroyed: components may still leave the world while the program exits.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    world_->setGravity(toBt(Physics::kDefaultGravity));
    // Row a holds one bit per layer, and bit b tells whether a and b meet. All ones lets all
    // layers meet.
    layerMatrix_.fill(~std::uint32_t{0});
    layerFilter_ = std::make_unique<LayerFilter>(*this);
    // The pair cache keeps only a raw pointer, so layerFilter_ must live as long as the world uses
    // it.
    world_->getPairCache()->setOverlapFilterCallback(layerFilter_.get());
    FrameLoop::addSystem(FramePhase::FixedStep, [this] { step(Time::fixedDeltaTime()); });
    World::addResetListener([this] { resetAll(); });
}

// Registers the collider without making a shape; flush does that. The growing order number fixes
// its place among a body's parts, and adding it again moves it to the end.
void PhysicsWorld::addCollider(Collider& collider) {
    auto& state = colliders_[&collider];
    state.order = nextOrder_++;
    state.dirty = true;
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    auto it = colliders_.find(&collider);
    if (it == colliders_.end()) return;
    dropStandalone(it->second);
    // Only a solid part has an owner here. A trigger on a body keeps this null and is done once
    // its standalone object is dropped.
    Rigidbody* owner = it->second.body;
    auto body = owner ? bodies_.find(owner) : bodies_.end();
    // The body's compound holds the shape: take the body out before the shape goes.
    if (body != bodies_.end()) removeBulletBody(body->second);
    colliders_.erase(it);
    // Has to follow the erase, because rebuildBody collects its parts from colliders_ and would
    // otherwise pick the leaving collider again.
    if (body != bodies_.end()) rebuildBody(*owner, body->second);
    forgetPairsOf(&collider);
}

// Only marks the collider, so several setter calls before the next flush cost a single rebuild.
void PhysicsWorld::colliderChanged(Collider& collider) {
    auto it = colliders_.find(&collider);
    if (it == colliders_.end()) return;
    it->second.dirty = true;
    dirty_ = true;
}

// No collider is touched here: flush looks up the nearest body of each one again and so finds the
// new body by itself.
void PhysicsWorld::addBody(Rigidbody& body) {
    bodies_[&body].dirty = true;
    dirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    auto it = bodies_.find(&body);
    if (it == bodies_.end()) return;
    // The Bullet body goes first, since the colliders it is built from get new shapes in the next
    // flush.
    removeBulletBody(it->second);
    for (auto& [collider, state] : colliders_) {
        if (state.body == &body || state.reportBody == &body) {
            state.body = nullptr;
            state.reportBody = nullptr;
            // Needed besides clearing the pointers: a collider with no other body above it would
            // compare null with null in flush, be skipped, and never get a static object of its
            // own.
            state.dirty = true;
        }
    }
    bodies_.erase(it);
    dirty_ = true;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& body) {
    auto it = bodies_.find(&body);
    if (it == bodies_.end()) return;
    it->second.dirty = true;
    dirty_ = true;
}

// Flushes first so that pending changes are in. Gives null for a body that is not registered or
// has no solid part. The pointer holds only until the next rebuild, so callers should not keep it.
btRigidBody* PhysicsWorld::bulletBody(const Rigidbody& body) {
    flush();
    auto it = bodies_.find(const_cast<Rigidbody*>(&body));
    return it == bodies_.end() ? nullptr : it->second.body.get();
}

// Answers with reportBody rather than body, so a trigger riding on a rigidbody names it too.
Rigidbody* PhysicsWorld::bodyOf(const Collider& collider) {
    flush();
    auto it = colliders_.find(const_cast<Collider*>(&collider));
    return it == colliders_.end() ? nullptr : it->second.reportBody;
}

void PhysicsWorld::setKinematicTarget(Rigidbody& body, Vector3 position, Quaternion rotation) {
    auto it = bodies_.find(&body);
    // A body outside the world has no step to wait for, so its object moves at once.
    if (it == bodies_.end()) {
        body.transform().setPosition(position);
        body.transform().setRotation(rotation);
        return;
    }
    // Kept until the next step applies it; a second call before then replaces the first target.
    it->second.kinematicTarget = std::make_pair(position, rotation);
}

// Moves the object and its Bullet body at once and drops a waiting kinematic target, which would
// otherwise pull the body away again at the next step.
void PhysicsWorld::teleport(Rigidbody& body, Vector3 position, Quaternion rotation) {
    body.transform().setPosition(position);
    body.transform().setRotation(rotation);
    auto it = bodies_.find(&body);
    if (it == bodies_.end()) return;
    BodyState& state = it->second;
    state.kinematicTarget.reset();
    if (!state.body) return;
    const btTransform t = pose(body.transform().position(), body.transform().rotation());
    state.body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the difference between this pose and the new
    // one. Setting both keeps a jump from counting as a very fast move.
    state.body->setInterpolationWorldTransform(t);
    state.motion->setWorldTransform(t);
    // Read back from the transform so that the next sync compares equal and does not take the
    // teleport for another move.
    state.lastPosition = body.transform().position();
    state.lastRotation = body.transform().rotation();
}

// Searches from the collider's own object upward. A Rigidbody that is not in bodies_ is passed
// over, so one further up can take the collider.
Rigidbody* PhysicsWorld::nearestBody(const Collider& collider) const {
    for (const GameObject* object = &collider.gameObject(); object; object = object->parent()) {
        for (Rigidbody* rb : object->getComponents<Rigidbody>()) {
            if (bodies_.count(rb)) return rb;
        }
    }
    return nullptr;
}

// Applies all pending changes in four passes: find each collider's body, take changed bodies out
// of Bullet, replace standalone objects, and rebuild the bodies. Every collider is looked up
// again, since a change of one body can move colliders that are not dirty themselves.
void PhysicsWorld::flush() {
    if (!dirty_) return;
    dirty_ = false;
    // Bodies leave the simulation before any shape they hold is replaced.
    std::vector<std::pair<Collider*, Rigidbody*>> moves;
    for (auto& [collider, state] : colliders_) {
        Rigidbody* report = nearestBody(*collider);
        // A trigger reports the body it rides on but is never a part of it, so it gets a
        // standalone object instead.
        Rigidbody* part = collider->isTrigger() ? nullptr : report;
        state.reportBody = report;
        if (!state.dirty && part == state.body) continue;
        if (state.body) {
            // A collider that changes owner alters both bodies: moving from A to B marks A here
            // and B below, and both are rebuilt.
            if (auto it = bodies_.find(state.body); it != bodies_.end()) it->second.dirty = true;
        }
        if (part) bodies_[part].dirty = true;
        moves.emplace_back(collider, part);
    }
    for (auto& [rb, state] : bodies_) {
        if (state.dirty) removeBulletBody(state);
    }
    for (auto& [collider, part] : moves) {
        ColliderState& state = colliders_[collider];
        dropStandalone(state);
        state.body = part;
        state.dirty = false;
        // Solid parts get no object here; rebuildBody makes their shapes and puts them in the
        // body's compound.
        if (!part) makeStandalone(*collider, state);
    }
    for (auto& [rb, state] : bodies_) {
        if (state.dirty) rebuildBody(*rb, state);
    }
}

void PhysicsWorld::makeStandalone(Collider& collider, ColliderState& state) {
    const Vector3 scale = collider.gameObject().transform().lossyScale();
    // Replaces the old shape, which is why the caller must have dropped the old standalone object
    // before.
    state.shape.reset(collider.createShape(scale));
    const WorldPose p = colliderPose(collider);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(state.shape.get());
    object->setWorldTransform(pose(p.position, p.rotation));
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderTag);
    object->setUserIndex2(collider.gameObject().layer());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // A trigger riding on a body moves and meets everything; fixed pieces never meet each
    // other, and fixed geometry is not met by bodies that code moves (only dynamic bodies
    // bump into walls), while fixed triggers still notice them.
    const bool moving = collider.isTrigger() && state.reportBody;
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (!moving && collider.isTrigger()) {
        group = btBroadphaseProxy::SensorTrigger;
        // AllFilter has every bit set, so each ^ clears one group. A kinematic body still passes
        // in both directions: its group is left in this mask, and its own mask leaves out only
        // static geometry.
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ btBroadphaseProxy::SensorTrigger;
    } else if (!moving) {
        group = btBroadphaseProxy::StaticFilter;
        // Clearing the kinematic bit is enough to refuse that pair, because the filter asks both
        // sides.
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ btBroadphaseProxy::KinematicFilter;
    }
    world_->addCollisionObject(object.get(), group, mask);
    state.standalone = std::move(object);
    state.lastPosition = p.position;
    state.lastRotation = p.rotation;
}

// Does nothing without a standalone object. The shape stays in the state until it is replaced or
// the state is erased.
void PhysicsWorld::dropStandalone(ColliderState& state) {
    if (!state.standalone) return;
    world_->removeCollisionObject(state.standalone.get());
    state.standalone.reset();
}

// Takes the body out of the simulation and frees what was made for it. The part shapes belong to
// the collider states and survive. Does nothing when no Bullet body exists.
void PhysicsWorld::removeBulletBody(BodyState& state, bool keepMotion) {
    if (!state.body) return;
    if (keepMotion) {
        // A rebuilt body goes on moving as before.
        auto* rb = static_cast<Rigidbody*>(state.body->getUserPointer());
        // rebuildBody reads these two values back when it makes the next body.
        rb->pendingVelocity_ = fromBt(state.body->getLinearVelocity());
        rb->pendingAngularVelocity_ = fromBt(state.body->getAngularVelocity());
    }
    world_->removeRigidBody(state.body.get());
    // The body goes before its motion state and compound, because it holds raw pointers to both.
    state.body.reset();
    state.motion.reset();
    state.compound.reset();
    state.parts.clear();
}

// Makes the Bullet body anew from the component's settings and the colliders assigned to it. The
// assignments must be settled before, as flush does in its earlier passes.
void PhysicsWorld::rebuildBody(Rigidbody& rb, BodyState& state) {
    state.dirty = false;
    removeBulletBody(state);
    // Read after removeBulletBody, which may just have stored the old body's velocities here.
    const Vector3 velocity = rb.pendingVelocity_;
    const Vector3 angular = rb.pendingAngularVelocity_;

    std::vector<std::pair<long long, Collider*>> parts;
    for (auto& [collider, cs] : colliders_) {
        if (cs.body == &rb) parts.emplace_back(cs.order, collider);
    }
    // A body with no solid part, such as one with only triggers, has no Bullet body. Its pending
    // velocities wait in the component.
    if (parts.empty()) return;
    // colliders_ is keyed by pointer, so sorting by the order number is what makes the sequence of
    // parts follow the order of joining.
    std::sort(parts.begin(), parts.end());

    const bool dynamic = rb.type_ == BodyType::Dynamic;
    const Transform& t = rb.transform();
    const Vector3 bodyPosition = t.position();
    const Quaternion bodyRotation = t.rotation();
    // Child poses are relative to the body. With an unrotated body at (10, 0, 0), a collider at
    // (10, 2, 0) gets the offset (0, 2, 0).
    const Quaternion toBody = bodyRotation.inverse();
    state.compound = std::make_unique<btCompoundShape>();
    for (const auto& [order, collider] : parts) {
        ColliderState& cs = colliders_[collider];
        const Vector3 scale = collider->gameObject().transform().lossyScale();
        auto* mesh = dynamic_cast<MeshCollider*>(collider);
        // Bullet's triangle mesh shape cannot be used on a moving dynamic body, so a mesh there
        // becomes its convex hull.
        cs.shape.reset(dynamic && mesh ? mesh->createHullShape(scale) : collider->createShape(scale));
        const WorldPose p = colliderPose(*collider);
        state.compound->addChildShape(pose(toBody * (p.position - bodyPosition), toBody * p.rotation),
                                      cs.shape.get());
        // Filled in step with the compound's children, so child index i is parts[i]; resolve
        // depends on that.
        state.parts.push_back(collider);
    }

    // Bullet treats mass 0 as immovable. A dynamic body set to 0 therefore gets 0.0001, while
    // other kinds get exactly 0.
    const float mass = dynamic ? std::max(rb.mass_, 0.0001f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        // A lone centred part gives its own exact inertia; the compound only approximates.
        btCollisionShape* child = state.compound->getChildShape(0);
        const bool centred = state.compound->getNumChildShapes() == 1 &&
                             state.compound->getChildTransform(0).getOrigin().length2() < 1e-12f;
        (centred ? child : static_cast<btCollisionShape*>(state.compound.get()))->calculateLocalInertia(mass, inertia);
    }
    const btTransform start = pose(bodyPosition, bodyRotation);
    state.motion = std::make_unique<btDefaultMotionState>(start);
    btRigidBody::btRigidBodyConstructionInfo info(mass, state.motion.get(), state.compound.get(), inertia);
    info.m_linearDamping = rb.linearDamping_;
    info.m_angularDamping = rb.angularDamping_;
    state.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *state.body;
    body.setUserPointer(&rb);
    body.setUserIndex(kBodyTag);
    body.setUserIndex2(rb.gameObject().layer());
    if (!dynamic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping kinematic body would no longer have its moves picked up by the step, so it is
        // kept awake.
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // Has to be set before the body is added, since adding gives it the world's gravity otherwise.
    // The flag also keeps later changes of world gravity away from it.
    if (!rb.useGravity_) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.freezeRotation_) body.setAngularFactor(0.0f);
    if (dynamic) {
        world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        world_->addRigidBody(&body, btBroadphaseProxy::KinematicFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
    if (dynamic) {
        body.setLinearVelocity(toBt(velocity));
        body.setAngularVelocity(toBt(angular));
    }
    // Recorded so that the next sync does not take the fresh body for one that code has moved.
    state.lastPosition = bodyPosition;
    state.lastRotation = bodyRotation;
}

Vector3 PhysicsWorld::gravity() {
    checkSceneGravity();
    return fromBt(world_->getGravity());
}

void PhysicsWorld::setGravity(Vector3 gravity) {
    // Checked before the new value is set. Otherwise the first check after a scene change would
    // put the default back over it.
    checkSceneGravity();
    world_->setGravity(toBt(gravity));
}

// Notices a scene change by comparing the active scene's address with the last one seen, at the
// time gravity is read or set, a ray is cast or a step begins.
void PhysicsWorld::checkSceneGravity() {
    const Scene* scene = &World::current().activeScene();
    if (scene == gravityScene_) return;
    gravityScene_ = scene;
    world_->setGravity(toBt(Physics::kDefaultGravity));
}

namespace {

// Keeps the nearest hit that passes the trigger and layer rules. Hits come in no fixed order, so
// each one is measured against the closest so far.
class FilteredRay : public btCollisionWorld::RayResultCallback {
public:
    using Resolver = std::function<Collider*(const btCollisionObject*, int)>;
    FilteredRay(Resolver resolve, LayerMask mask, bool hitTriggers)
        : resolve_(std::move(resolve)), mask_(mask), hitTriggers_(hitTriggers) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = resolve_(result.m_collisionObject, child);
        // Returning the unchanged fraction rejects a hit without shortening the ray, so colliders
        // behind a skipped trigger can still be found.
        if (!collider || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        if (collider->isTrigger() && !hitTriggers_) return m_closestHitFraction;
        if (!(mask_ & layerBit(collider->gameObject().layer()))) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = collider;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    Collider* hit = nullptr;
    btVector3 normal;

private:
    Resolver resolve_;
    LayerMask mask_;
    bool hitTriggers_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    // A direction without length gives no ray. The negated comparison also turns away a NaN
    // distance, which would pass a test for 0 or less.
    if (dir == Vector3{} || !(maxDistance > 0.0f)) return std::nullopt;
    checkSceneGravity();
    // Moves asked for this step wait for it; a query only sees where things are.
    syncBeforeStep(false);
    // The ray test picks candidates by their stored bounds, which setting a transform does not
    // refresh.
    world_->updateAabbs();
    const Vector3 end = origin + dir * maxDistance;
    FilteredRay ray([this](const btCollisionObject* o, int child) { return resolve(o, child); }, mask, hitTriggers);
    world_->rayTest(toBt(origin), toBt(end), ray);
    if (!ray.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = ray.hit;
    hit.gameObject = &ray.hit->gameObject();
    auto it = colliders_.find(ray.hit);
    hit.rigidbody = it == colliders_.end() ? nullptr : it->second.reportBody;
    // The fraction runs from 0 to 1 along the ray: 0.25 with a maxDistance of 20 is a distance of
    // 5.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = fromBt(ray.normal.normalized());
    return hit;
}

// Finds the collider behind a Bullet object. Gives null for an unknown tag, for a body no longer
// registered, and for an index that fits none of several parts.
Collider* PhysicsWorld::resolve(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    auto it = bodies_.find(static_cast<Rigidbody*>(object->getUserPointer()));
    if (it == bodies_.end()) return nullptr;
    const auto& parts = it->second.parts;
    // A lone part needs no index, so -1 still finds it.
    if (parts.size() == 1) return parts.front();
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[childIndex];
    return nullptr;
}

// Carries poses from the objects to Bullet. A step applies the waiting kinematic targets first; a
// ray cast passes false and leaves them waiting.
void PhysicsWorld::syncBeforeStep(bool applyMoves) {
    flush();
    for (auto& [rb, state] : bodies_) {
        Transform& t = rb->transform();
        if (applyMoves && state.kinematicTarget) {
            t.setPosition(state.kinematicTarget->first);
            t.setRotation(state.kinematicTarget->second);
            state.kinematicTarget.reset();
        }
        // Comes after the target, so a body without solid parts still moves its object.
        if (!state.body) continue;
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        if (rb->isKinematic()) {
            // The step reads the motion state to sweep from the last pose; queries read the body.
            state.motion->setWorldTransform(pose(position, rotation));
            state.body->setWorldTransform(pose(position, rotation));
        } else if (!samePose(position, rotation, state.lastPosition, state.lastRotation)) {
            // Code moved a dynamic body's object: the body follows.
            const btTransform p = pose(position, rotation);
            // The pose is set in all three places, while the velocity stays as it was.
            state.body->setWorldTransform(p);
            state.body->setInterpolationWorldTransform(p);
            state.motion->setWorldTransform(p);
            // A sleeping body would otherwise hang at its new place without falling.
            state.body->activate(true);
        }
        state.lastPosition = position;
        state.lastRotation = rotation;
    }
    for (auto& [collider, state] : colliders_) {
        if (!state.standalone) continue;
        const WorldPose p = colliderPose(*collider);
        // Fixed colliders mostly stand still, so Bullet is only written to when the pose differs.
        if (samePose(p.position, p.rotation, state.lastPosition, state.lastRotation)) continue;
        state.standalone->setWorldTransform(pose(p.position, p.rotation));
        state.lastPosition = p.position;
        state.lastRotation = p.rotation;
    }
}

void PhysicsWorld::syncAfterStep() {
    for (auto& [rb, state] : bodies_) {
        // Kinematic bodies take their pose from the object, not the other way round. A sleeping
        // body has not moved, so its object is left alone.
        if (!state.body || rb->isKinematic() || !state.body->isActive()) continue;
        const btTransform& p = state.body->getWorldTransform();
        Transform& t = rb->transform();
        t.setPosition(fromBt(p.getOrigin()));
        t.setRotation(fromBt(p.getRotation()));
        // Read back from the transform rather than taken from Bullet: rounding on the way through
        // a parent could make the next sync see a move and wake the body.
        state.lastPosition = t.position();
        state.lastRotation = t.rotation();
    }
}

// Reduces Bullet's contact points to one touch for each pair of colliders. A body with several
// parts can yield several pairs from one manifold.
void PhysicsWorld::collectTouches(std::map<PairKey, Touch>& touches) {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        // A trigger lets a body pass through, and Bullet keeps the points of the way in until
        // the pair is dropped: bounds that no longer overlap end the touch.
        if (!boundsOverlap(manifold->getBody0(), manifold->getBody1())) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // The distance is negative when the shapes overlap. A gap of 0.005 counts as touching,
            // one of 0.02 does not.
            if (point.getDistance() > kTouchSlop) continue;
            Collider* a = resolve(manifold->getBody0(), point.m_index0);
            Collider* b = resolve(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            Vector3 normal = fromBt(point.m_normalWorldOnB);  // from b toward a
            // The lower address goes first, so a pair has the same key whichever way round Bullet
            // reports it. The normal turns with the swap and goes on pointing from the second
            // toward the first.
            if (b < a) {
                std::swap(a, b);
                normal = -normal;
            }
            // emplace keeps the first entry, so further points of the same pair are ignored.
            touches.emplace(PairKey{a, b}, Touch{fromBt(point.getPositionWorldOnB()), normal});
        }
    }
}

// With 0 seconds nothing is simulated, but poses are still synced and touches compared.
void PhysicsWorld::step(float seconds) {
    checkSceneGravity();
    syncBeforeStep(true);
    // With 0 as the substep limit Bullet runs one step of exactly this length instead of dividing
    // it into fixed steps of its own.
    if (seconds > 0.0f) world_->stepSimulation(seconds, 0);
    syncAfterStep();

    std::map<PairKey, Touch> now;
    collectTouches(now);
    std::vector<Event> events;
    auto makeEvent = [](bool begin, const PairKey& key, const Touch& touch) {
        Collider* a = const_cast<Collider*>(key.first);
        Collider* b = const_cast<Collider*>(key.second);
        return Event{begin, a->isTrigger() || b->isTrigger(), Handle<Collider>(a), Handle<Collider>(b), touch};
    };
    // With A and B touching before and A and C now, the end for A and B goes out first, then the
    // begin for A and C. An end carries the point and normal last seen.
    for (const auto& [key, touch] : touching_) {
        if (!now.count(key)) events.push_back(makeEvent(false, key, touch));
    }
    for (const auto& [key, touch] : now) {
        if (!touching_.count(key)) events.push_back(makeEvent(true, key, touch));
    }
    // Stored before any listener runs, so a collider removed by a listener is also struck from the
    // new set.
    touching_ = std::move(now);
    // The events hold handles and sit in a local list, because listeners may destroy objects or
    // change colliders while it is worked through.
    for (const Event& event : events) deliver(event);
}

void PhysicsWorld::deliver(const Event& event) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) return;
    deliverTo(*a, *b, event.begin, event.trigger, event.touch.point, event.touch.normalOnFirst);
    // The first side's listeners may have destroyed either collider, so both handles are asked
    // again before the second side is told.
    a = event.a.get();
    b = event.b.get();
    if (!a || !b) return;
    // The stored normal points toward the first collider, so it is reversed for the second.
    deliverTo(*b, *a, event.begin, event.trigger, event.touch.point, -event.touch.normalOnFirst);
}

void PhysicsWorld::deliverTo(Collider& own, Collider& other, bool begin, bool trigger, Vector3 point, Vector3 normal) {
    Contact contact;
    contact.collider = &own;
    contact.otherCollider = &other;
    contact.other = &other.gameObject();
    auto otherState = colliders_.find(&other);
    contact.otherBody = otherState == colliders_.end() ? nullptr : otherState->second.reportBody;
    contact.otherName = other.gameObject().name();
    contact.otherTag = other.gameObject().tag();
    contact.point = point;
    contact.normal = normal;

    auto ownState = colliders_.find(&own);
    const Rigidbody* body = ownState == colliders_.end() ? nullptr : ownState->second.reportBody;
    // Listeners are sought up to the object with the body, or on the collider's own object alone
    // when there is no body.
    const GameObject* last = body ? &body->gameObject() : &own.gameObject();
    std::vector<Handle<Component>> listeners;
    for (GameObject* object = &own.gameObject(); object; object = object->parent()) {
        for (int i = 0; i < object->componentCount(); ++i) {
            Component* component = object->componentAt(i);
            // Gathered as handles before the first call, since a callback may add or remove
            // components on the objects being walked.
            if (dynamic_cast<ContactListener*>(component)) listeners.emplace_back(component);
        }
        if (object == last) break;
    }
    for (const auto& handle : listeners) {
        Component* component = handle.get();
        // An earlier listener may have destroyed or disabled this one.
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<ContactListener*>(component);
        if (trigger) {
            begin ? listener->onTriggerEnter(contact) : listener->onTriggerExit(contact);
        } else {
            begin ? listener->onContactBegin(contact) : listener->onContactEnd(contact);
        }
    }
}

// The pairs are keyed by address, so none may outlive its collider: the next step would make a
// handle from the dead pointer.
void PhysicsWorld::forgetPairsOf(const Collider* collider) {
    std::erase_if(touching_, [collider](const auto& entry) {
        return entry.first.first == collider || entry.first.second == collider;
    });
}

// Writes both rows so that a lookup in either order agrees: for layers 3 and 5 it changes bit 5 of
// row 3 and bit 3 of row 5. Layers outside 0 to 31 are ignored.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        layerMatrix_[a] |= layerBit(b);
        layerMatrix_[b] |= layerBit(a);
    } else {
        layerMatrix_[a] &= ~layerBit(b);
        layerMatrix_[b] &= ~layerBit(a);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // A layer outside the matrix has no bit to clear, so it meets everything.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (layerMatrix_[a] & layerBit(b)) != 0;
}

// Empties the world for a fresh start. Bullet bodies and standalone objects leave the simulation
// before the maps are cleared, because clearing colliders_ frees the shapes they use.
void PhysicsWorld::resetAll() {
    layerMatrix_.fill(~std::uint32_t{0});
    // With false no velocity is saved, so the Rigidbody components are not touched.
    for (auto& [rb, state] : bodies_) removeBulletBody(state, false);
    for (auto& [collider, state] : colliders_) dropStandalone(state);
    bodies_.clear();
    colliders_.clear();
    touching_.clear();
    dirty_ = false;
    // Forgotten so that a new scene at the same address still counts as a change.
    gravityScene_ = nullptr;
    world_->setGravity(toBt(Physics::kDefaultGravity));
}

Vector3 Physics::gravity() { return PhysicsWorld::instance().gravity(); }
void Physics::setGravity(Vector3 gravity) { PhysicsWorld::instance().setGravity(gravity); }
std::optional<RaycastHit> Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                           bool hitTriggers) {
    return PhysicsWorld::instance().raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}
void Physics::step(float seconds) { PhysicsWorld::instance().step(seconds); }
void Physics::setLayersCollide(int layerA, int layerB, bool collide) {
    PhysicsWorld::instance().setLayersCollide(layerA, layerB, collide);
}
bool Physics::layersCollide(int layerA, int layerB) { return PhysicsWorld::instance().layersCollide(layerA, layerB); }

}  // namespace engine
