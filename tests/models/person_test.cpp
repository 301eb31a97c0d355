/*
 * Builds person models and measures them: where parts sit, what colour their materials hold, and
 * whether optional parts are active. Parts are addressed by paths such as "Torso/Badge" through
 * the fixture's helpers, so the part names and their nesting are a contract that renaming in the
 * builder would break. Tests either build from a PersonLook or change a person already built,
 * through paintPerson and setArmPose, and then measure the same object again. The crowd test needs
 * no model and compares the looks that crowdLook derives from a number.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/texture.h"
#include "model_test_support.h"
#include "models/person.h"

namespace {

using engine::Color;
using engine::GameObject;

class PersonTest : public models::testing::ModelTest {
protected:
    // The arm is passed by name and "/Hand" is appended, so "LeftArm" measures "LeftArm/Hand"; the
    // height is that of the middle of the hand's bounds.
    static float handHeight(GameObject& person, const char* arm) {
        return bounds(part(person, std::string(arm) + "/Hand")).centre().y;
    }
};

TEST_F(PersonTest, StandsAPersonsHeightWithEveryPartInItsColour) {
    models::PersonLook look;
    look.skin = {0.6f, 0.43f, 0.3f};
    look.shirt = {0.9f, 0.1f, 0.1f};
    look.trousers = {0.1f, 0.1f, 0.4f};
    look.hair = {0.2f, 0.1f, 0.05f};
    look.shoes = {0.3f, 0.2f, 0.1f};
    GameObject* person = models::buildPerson(nullptr, look);
    EXPECT_EQ(person->name(), "Person");
    // The feet must stand at y = 0, so a person can be placed on the ground without an offset.
    const models::Bounds all = bounds(*person);
    EXPECT_NEAR(all.min.y, 0.0f, 0.01f);
    EXPECT_NEAR(all.max.y, models::person::kHeight, 0.03f);
    EXPECT_NEAR(all.size().x, 0.6f, 0.1f) << "shoulder to shoulder, arms down";

    // Sleeves take the shirt's colour while hands take the skin's, so each arm is checked at two
    // depths of its path.
    const std::pair<const char*, Color> parts[] = {
        {"Legs", look.trousers},   {"Shoes", look.shoes},        {"Torso", look.shirt},
        {"Head", look.skin},       {"Head/Hair", look.hair},     {"LeftArm", look.shirt},
        {"RightArm", look.shirt},  {"LeftArm/Hand", look.skin},  {"RightArm/Hand", look.skin},
    };
    for (const auto& [path, colour] : parts) EXPECT_EQ(material(*person, path).color, colour) << path;
    // The head may sink up to 0.05 into the torso, which leaves room for a neck overlap without a
    // gap.
    EXPECT_GT(bounds(part(*person, "Head")).min.y, bounds(part(*person, "Torso")).max.y - 0.05f) << "head on top";
}

TEST_F(PersonTest, BadgeIsWornOnlyWhenAskedInItsColourAndPicture) {
    GameObject* plain = models::buildPerson(nullptr);
    // The badge object exists even when it is not worn and is merely inactive, which lets a later
    // repaint switch it without building anything.
    EXPECT_FALSE(part(*plain, "Torso/Badge").activeSelf());

    models::PersonLook look;
    look.badge = true;
    look.badgeColor = {0.1f, 0.3f, 0.9f};
    look.badgeTexture = engine::Texture::solid(Color::white());
    GameObject* member = models::buildPerson(nullptr, look);
    GameObject& badge = part(*member, "Torso/Badge");
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_EQ(material(*member, "Torso/Badge").color, look.badgeColor);
    EXPECT_EQ(material(*member, "Torso/Badge").texture, look.badgeTexture);
    // The badge is a child of the torso, so the torso's own bounds are used as the surface it has
    // to stand in front of.
    EXPECT_GT(bounds(badge).max.z, ownBounds(part(*member, "Torso")).max.z) << "on the chest, in front";

    // Repainting a crowd member in the party colour takes the badge off again when asked.
    models::PersonLook repainted = look;
    repainted.shirt = {0.95f, 0.8f, 0.1f};
    repainted.badge = false;
    // The same object is repainted, so the badge reference taken before the call still shows the
    // result.
    models::paintPerson(*member, repainted);
    EXPECT_EQ(material(*member, "Torso").color, repainted.shirt);
    EXPECT_EQ(material(*member, "RightArm").color, repainted.shirt);
    EXPECT_FALSE(badge.activeSelf());
}

TEST_F(PersonTest, RaisedArmsReachAboveTheHeadAndOutward) {
    GameObject* person = models::buildPerson(nullptr, {.badgeTexture = nullptr, .arms = models::ArmPose::RightUp});
    const float headTop = bounds(part(*person, "Head")).max.y;
    EXPECT_GT(handHeight(*person, "RightArm"), headTop);
    EXPECT_LT(handHeight(*person, "LeftArm"), 1.0f) << "the other arm hangs";
    EXPECT_GT(bounds(part(*person, "RightArm/Hand")).centre().x, 0.2f) << "raised out to its own side";

    // Poses are set one after another on one person, so each call has to replace the earlier pose
    // and not add to it.
    models::setArmPose(*person, models::ArmPose::BothUp);
    EXPECT_GT(handHeight(*person, "LeftArm"), headTop);
    EXPECT_LT(bounds(part(*person, "LeftArm/Hand")).centre().x, -0.2f);
    models::setArmPose(*person, models::ArmPose::Down);
    EXPECT_LT(handHeight(*person, "RightArm"), 1.0f);
}

TEST_F(PersonTest, FlagBearerHoldsAnUprightFlagHighInTheRightHand) {
    models::PersonLook look;
    look.carriesFlag = true;
    look.flag.primary = {0.1f, 0.3f, 0.9f};
    GameObject* bearer = models::buildPerson(nullptr, look);
    GameObject& flag = part(*bearer, "RightArm/Hand/Flag");
    EXPECT_GT(handHeight(*bearer, "RightArm"), bounds(part(*bearer, "Head")).max.y);
    EXPECT_NEAR(flag.transform().up().y, 1.0f, 0.01f) << "the pole stands upright";
    const models::Bounds cloth = bounds(part(flag, "Cloth"));
    EXPECT_GT(cloth.min.y, models::person::kHeight) << "the cloth flies above the head";
    EXPECT_EQ(material(flag, "Cloth").color, look.flag.primary);
}

TEST_F(PersonTest, CrowdLooksVaryByNumberAndRepeatForTheSameNumber) {
    const Color shirt{0.9f, 0.1f, 0.1f};
    // Colours go into the sets as tuples of floats. The second set mixes red of the skin, green of
    // the hair and blue of the trousers, so a difference in one of these is enough to count as
    // another look.
    std::set<std::tuple<float, float, float>> skins, whole;
    for (int i = 0; i < 20; ++i) {
        const models::PersonLook look = models::crowdLook(i, shirt);
        EXPECT_EQ(look.shirt, shirt);
        skins.insert({look.skin.r, look.skin.g, look.skin.b});
        whole.insert({look.skin.r, look.hair.g, look.trousers.b});
        EXPECT_EQ(models::crowdLook(i, shirt).hair, look.hair);
    }
    // Of 20 consecutive numbers at least 4 skins and 15 combinations must differ, so up to five
    // repeats are tolerated.
    EXPECT_GE(skins.size(), 4u);
    EXPECT_GE(whole.size(), 15u) << "neighbours rarely look alike";
    // Negative numbers are accepted too and give a repeatable skin.
    EXPECT_EQ(models::crowdLook(-3, shirt).skin, models::crowdLook(-3, shirt).skin);
}

}  // namespace
