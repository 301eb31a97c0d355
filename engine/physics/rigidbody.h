#pragma once
// A moving body. Dynamic bodies are moved by the simulation (gravity, velocity, forces,
// contacts) and write their pose back to the object after each step; kinematic bodies are
// moved by code (`movePose`, or by setting the object's transform), push dynamic bodies
// out of their way and meet other bodies and triggers, but not static colliders. The body's shape is made of every non-trigger collider on its object
// and on its children that has no nearer body of its own.
#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

enum class BodyType { Dynamic, Kinematic };
enum class ForceMode { Force, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    explicit Rigidbody(BodyType type = BodyType::Dynamic, float mass = 1.0f) : type_(type), mass_(mass) {}
    Rigidbody(const Rigidbody& other);

    BodyType type() const { return type_; }
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    void setType(BodyType type);
    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Linear and angular damping, 0 to 1 per second.
    void setDamping(float linear, float angular);
    // Keeps the body upright: contacts and torques no longer turn it.
    void setFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 radiansPerSecond);
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Reaches this pose at the next step: a kinematic body sweeps what lies between, a dynamic
    // one is put there and its contacts push it out again.
    void movePose(Vector3 position, Quaternion rotation);
    void movePosition(Vector3 position);
    // Jumps to the pose at once, without touching anything on the way; velocity is kept.
    void teleport(Vector3 position, Quaternion rotation);

    // Stops the body and lets it rest until something touches it or it is given a velocity.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    BodyType type_;
    float mass_;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    // Applied when the body joins the simulation, for values set before it did.
    Vector3 pendingVelocity_{};
    Vector3 pendingAngularVelocity_{};
};

}  // namespace engine
