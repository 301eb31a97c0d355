#pragma once
// Lays out a low-poly humanoid from primitives under a parent: jointed parts that a PoseRig
// can turn ("Hips", "Spine", "Neck", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"),
// markers ("LeftHand", "RightHand", "LeftFoot", "RightFoot", "Feet"), and the pieces of
// the worn recipes, coloured by the shared colours. Height and weight body values (0 to 1,
// 0.5 the average) set the proportions.
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "services/avatar/avatar_recipe.h"

namespace services {

struct HumanoidOptions {
    // Ready-made models also carry their own joint names: "head", "spine", "hand_L", "hand_R".
    bool modelJointNames = false;
};

// Builds the body as a new child "Model" of `parent` and returns it. Recipes that are
// unknown or do not fit the race are left off with a warning.
engine::GameObject* buildHumanoid(engine::GameObject& parent, const AvatarRecipe& look, const HumanoidOptions& options);

}  // namespace services
