/*
 * Checks the helpers shared by the screens: hex and colour conversion, wildcard matching,
 * transform changes from JSON, axis setters, edge insets and optional bounds. The plain cases
 * compare return values or fields directly. The transform cases act on real game objects, so their
 * fixture resets the world before and after each test and objects do not carry over.
 */
#include <gtest/gtest.h>

#include "base/json_node.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_factory.h"
#include "ui/helpers.h"
#include "ui/my_constraints.h"
#include "ui/my_transform_extensions.h"

using namespace engine;
using namespace vorn;

namespace {

TEST(HelpersTest, HexAndColourConvertBothWays) {
    EXPECT_EQ(Helpers::HexToColor("FF8000"), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Helpers::HexToColor("ff8000AA"), (Color32{255, 128, 0, 255})) << "alpha digits ignored";
    // Each channel becomes two upper-case digits: 10 gives 0A, 11 gives 0B and 255 gives FF. The
    // alpha of 7 is dropped.
    EXPECT_EQ(Helpers::ColorToHex({10, 11, 255, 7}), "0A0BFF");
    EXPECT_EQ(Helpers::ColorToHex(Helpers::HexToColor("1A2B3C")), "1A2B3C");
}

TEST(HelpersTest, BadHexGivesWhiteWithAWarning) {
    for (const char* text : {"", "FF80", "GG8000", "#FF80", "zz"}) {
        SCOPED_TRACE(text);
        // A fresh capture per text, so a warning caused by an earlier text cannot satisfy the
        // check for this one.
        LogCapture log;
        EXPECT_EQ(Helpers::HexToColor(text), (Color32{255, 255, 255, 255}));
        EXPECT_TRUE(log.contains("HexToColor"));
    }
    // A leading # is tolerated: the six digits after it still give the colour, but the log must
    // mention it.
    LogCapture log;
    EXPECT_EQ(Helpers::HexToColor("#FF8000"), (Color32{255, 128, 0, 255}));
    EXPECT_TRUE(log.contains("#"));
}

TEST(HelpersTest, WildcardMatchesWholeInputsByCodePoint) {
    struct Case {
        const char* pattern;
        const char* input;
        bool match;
    };
    // A ? takes exactly one character and a * takes zero or more. İ and ş are two bytes each in
    // UTF-8, so "İ?" matches "İş" only if code points are counted. Characters special to regular
    // expressions stay literal, and case matters.
    const Case cases[] = {
        {"a*b", "ab", true},        {"a?c", "abc", true},      {"a?c", "ac", false},
        {"ab", "abc", false},       {"*", "", true},           {"", "", true},
        {"", "a", false},           {"a*b*c", "axxbyyc", true}, {"a*b", "abx", false},
        {"*.json", "Lang.json", true}, {"İ?", "İş", true},     {"?ğdır", "Iğdır", true},
        {"Ağr?", "Ağrı", true},      {"Ağr?", "Ağr", false},    {"a\\b", "a\\b", true},
        {"^a$", "^a$", true},        {"^a", "a", false},        {"[a]", "a", false},
        {"a.c", "abc", false},       {"A*", "a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Helpers::MatchWildcardString(c.pattern, c.input), c.match) << c.pattern << " / " << c.input;
    }
}

class TransformExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(TransformExtensionsTest, LocalFromJsonChangesOnlyTheGivenKeys) {
    GameObject* o = GameObject::create("o");
    Transform& t = o->transform();
    t.setLocalPosition({1, 2, 3});
    t.setLocalScale({2, 2, 2});
    // Only py is present, so y goes from 2 to 7.5 while x, z, scale and rotation must stay.
    auto json = JsonNode::parse(R"({"py": 7.5})");
    MyTransformExtensions::localFromJson(t, *json.document);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 7.5f, 3}));
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(Quaternion::angle(t.localRotation(), Quaternion::identity()), 0.0f, 1e-3f);

    // Values are added this time: x is 1 + 1 = 2, the y angle 0 + 90 and the z scale 2 + 1 = 3.
    json = JsonNode::parse(R"({"px": 1, "ry": 90, "sz": 1})");
    MyTransformExtensions::addTolocalFromJson(t, *json.document);
    EXPECT_EQ(t.localPosition(), (Vector3{2, 7.5f, 3}));
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 3}));
}

TEST_F(TransformExtensionsTest, SettersClampsAndDestroyChildren) {
    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    GameObject* child = GameObject::create("child", parent);
    Transform& t = child->transform();
    // setX takes a world position: 15 less the parent's 10 leaves a local x of 5. The calls nest
    // because localSetY returns the transform.
    MyTransformExtensions::setX(MyTransformExtensions::localSetY(t, 4), 15);
    EXPECT_EQ(t.localPosition(), (Vector3{5, 4, 0}));
    // Clamping pulls x from 5 down to 2, and y from 4 up to 6.
    MyTransformExtensions::localSetConstraintsX(t, -1, 2);
    MyTransformExtensions::localSetConstraintsY(t, 6, 9);
    EXPECT_EQ(t.localPosition(), (Vector3{2, 6, 0}));
    // The handle can still be asked after the child is destroyed, when the raw pointer must no
    // longer be used.
    Handle<GameObject> gone(child);
    GameObject::create("second", parent);
    MyTransformExtensions::myDestroyChildren(parent->transform());
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_FALSE(gone);
}

TEST_F(TransformExtensionsTest, EdgeSettersMeasureInwardsFromTheAnchors) {
    GameObject* o = GameObject::create("o");
    auto& rt = UiFactory::rect(*o);
    rt.stretchToParent();
    RectTransformExtensions::SetLeft(rt, 10);
    RectTransformExtensions::SetRight(rt, 20);
    RectTransformExtensions::SetTop(rt, 30);
    RectTransformExtensions::SetBottom(rt, 40);
    // Left and bottom go into offsetMin as they are. Right and top go into offsetMax negated,
    // because moving inwards from the upper right corner is negative.
    EXPECT_EQ(rt.offsetMin(), (Vector2{10, 40}));
    EXPECT_EQ(rt.offsetMax(), (Vector2{-20, -30}));
}

TEST(MyConstraintsTest, ActiveOnlyWithBounds) {
    EXPECT_FALSE(MyConstraints{}.active);
    const MyConstraints four(-1, 1, -2, 2);
    EXPECT_TRUE(four.active);
    EXPECT_EQ(four.minZ, 0.0f);
    EXPECT_EQ(MyConstraints(0, 1, 2, 3, 4, 5).maxZ, 5.0f);
}

}  // namespace
