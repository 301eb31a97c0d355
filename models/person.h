#pragma once
// A low-poly person 1.78 m tall, facing +z, feet on the origin, cheap enough for crowds:
// ten small parts, every mesh shared by all people. Parts below the returned "Person":
//   "Legs" (trousers), "Shoes", "Torso" (the shirt), "Torso/Badge" (off unless the look
//   wears one), "Head" (skin, with the neck), "Head/Hair",
//   "LeftArm", "RightArm": sleeves turning at the shoulder, each with its "Hand" (skin);
//   a flag-bearer holds "RightArm/Hand/Flag" (see flag.h).
#include <memory>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "models/flag.h"

namespace models {

enum class ArmPose { Down, RightUp, BothUp };

struct PersonLook {
    engine::Color skin{0.87f, 0.68f, 0.53f};
    engine::Color shirt{0.3f, 0.45f, 0.7f};
    engine::Color trousers{0.22f, 0.23f, 0.28f};
    engine::Color hair{0.18f, 0.12f, 0.08f};
    engine::Color shoes{0.1f, 0.08f, 0.07f};
    bool badge = false;
    engine::Color badgeColor{0.85f, 0.12f, 0.15f};
    // The party's logo on the badge, multiplied by `badgeColor` (white shows it as drawn).
    std::shared_ptr<engine::Texture> badgeTexture;
    ArmPose arms = ArmPose::Down;
    // A flag-bearer raises the right arm with this flag in the hand.
    bool carriesFlag = false;
    FlagLook flag{.texture = nullptr, .poleHeight = 2.2f, .clothWidth = 0.9f, .clothHeight = 0.6f};
};

namespace person {
inline constexpr float kHeight = 1.78f;
}  // namespace person

engine::GameObject* buildPerson(engine::GameObject* parent, const PersonLook& look = {});

// Colours and badge of a person built by buildPerson (its pose and flag stay).
void paintPerson(engine::GameObject& person, const PersonLook& look);

void setArmPose(engine::GameObject& person, ArmPose pose);

// Skin, hair and clothes that differ from one member of a crowd to the next, chosen by the
// member's number, in a shirt of the given colour. Draws nothing from the game's random source.
PersonLook crowdLook(int index, engine::Color shirt);

}  // namespace models
