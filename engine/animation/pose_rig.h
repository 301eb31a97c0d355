#pragma once
// Shows the animator's pose on a humanoid made of jointed parts. Each late update it turns
// the joints found by name below its object: "Spine" (lean and turn), "Head", "LeftArm",
// "RightArm", "LeftLeg", "RightLeg", and lowers "Hips" for a crouch. A joint's pose is added
// to the rest pose it had when the rig first saw it; missing joints are skipped.
#include <array>

#include "engine/animation/pose.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

class PoseRig : public Component {
public:
    // How far the hips drop at a full crouch, in the rig's local units.
    explicit PoseRig(float crouchDepth = 0.45f) : crouchDepth_(crouchDepth) {}
    PoseRig(const PoseRig& other) : Component(other), crouchDepth_(other.crouchDepth_) {}

    void apply(const Pose& pose);
    // Forget the remembered joints and rest poses (after the body was rebuilt).
    void rebind();

protected:
    void lateUpdate() override;

private:
    enum Joint { Hips, Spine, Head, LeftArm, RightArm, LeftLeg, RightLeg, JointCount };
    struct Bound {
        Handle<GameObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
    };
    void bind();

    float crouchDepth_;
    bool bound_ = false;
    std::array<Bound, JointCount> joints_{};
};

}  // namespace engine
