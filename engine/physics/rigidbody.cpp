/*
 * Keeps a body's settings and passes them on to the Bullet body that PhysicsWorld holds for it.
 * Type, mass and gravity changes are only announced, leaving PhysicsWorld to act on them, while
 * damping, rotation freeze and velocities are written straight to the Bullet body if there is one.
 * The Bullet body is looked up afresh on each call and may be null, so no pointer to it is kept
 * here. Poses are handed to PhysicsWorld.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

// Copies the settings but not the pending velocities, which fall back to their zero initializers,
// so a copy of a moving body starts without its speed.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      type_(other.type_),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      freezeRotation_(other.freezeRotation_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_) {}

void Rigidbody::onEnable() { PhysicsWorld::instance().addBody(*this); }
void Rigidbody::onDisable() { PhysicsWorld::instance().removeBody(*this); }

void Rigidbody::setType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    PhysicsWorld::instance().bodySettingsChanged(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    PhysicsWorld::instance().bodySettingsChanged(*this);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    PhysicsWorld::instance().bodySettingsChanged(*this);
}

void Rigidbody::setDamping(float linear, float angular) {
    linearDamping_ = linear;
    angularDamping_ = angular;
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) body->setDamping(linear, angular);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) {
        body->setAngularFactor(freeze ? 0.0f : 1.0f);
        // A zero angular factor blocks new spin from contacts and torques but leaves existing
        // spin, which would go on turning the body.
        if (freeze) body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) return fromBt(body->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::setVelocity(Vector3 velocity) {
    pendingVelocity_ = velocity;
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) {
        body->setLinearVelocity(toBt(velocity));
        // Bullet does not move a sleeping body, so a nonzero velocity has to wake it; a zero one
        // leaves a resting body asleep.
        if (velocity != Vector3{}) body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) return fromBt(body->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 radiansPerSecond) {
    pendingAngularVelocity_ = radiansPerSecond;
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) {
        body->setAngularVelocity(toBt(radiansPerSecond));
        if (radiansPerSecond != Vector3{}) body->activate(true);
    }
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = PhysicsWorld::instance().bulletBody(*this);
    // Unlike a velocity, a force given before the body has joined is dropped, not stored.
    if (!body || isKinematic()) return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(toBt(force)); break;
        // Takes effect at once, divided by mass: an impulse of 10 on a mass of 2 adds 5 to the
        // speed, where VelocityChange adds the full 10. Force instead accumulates until the step
        // integrates it over time.
        case ForceMode::Impulse: body->applyCentralImpulse(toBt(force)); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + toBt(force)); break;
    }
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = PhysicsWorld::instance().bulletBody(*this);
    if (!body || isKinematic()) return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(toBt(torque)); break;
        // Goes through the inverse inertia, so the resulting spin depends on shape and axis as
        // well as mass; VelocityChange skips that and adds radians per second.
        case ForceMode::Impulse: body->applyTorqueImpulse(toBt(torque)); break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + toBt(torque)); break;
    }
}

void Rigidbody::movePose(Vector3 position, Quaternion rotation) {
    PhysicsWorld::instance().setKinematicTarget(*this, position, rotation);
}

void Rigidbody::movePosition(Vector3 position) { movePose(position, transform().rotation()); }

void Rigidbody::teleport(Vector3 position, Quaternion rotation) {
    PhysicsWorld::instance().teleport(*this, position, rotation);
}

void Rigidbody::sleep() {
    // Cleared before the null check, so a body still outside the simulation also loses the
    // velocity it was to start with.
    pendingVelocity_ = {};
    pendingAngularVelocity_ = {};
    btRigidBody* body = PhysicsWorld::instance().bulletBody(*this);
    if (!body || isKinematic()) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Drops forces gathered since the last step, which would otherwise push the body if it were
    // woken before the next one.
    body->clearForces();
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = PhysicsWorld::instance().bulletBody(*this)) body->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* body = PhysicsWorld::instance().bulletBody(*this);
    return body && !isKinematic() && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
