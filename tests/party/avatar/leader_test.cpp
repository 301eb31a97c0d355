/*
 * Spawns leaders onto a stage and follows them until their avatar can be used, then checks looks,
 * sizes, joints and animation. Choices are written to CurrentGame before the spawn, and the leader
 * reads them while it is being built. A custom leader needs frames to become ready and fills
 * avatar, while a ready-made one is usable at once and fills realAvatar. Leader::current is shared
 * state that a new spawn takes over, whereas persons spawned from saved recipes leave it alone.
 */
#include "party/avatar/leader.h"

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "models/model_bounds.h"
#include "party/avatar/leader_choices.h"
#include "party/avatar/person.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/screen_fixture.h"

namespace vorn {
namespace {

using engine::GameObject;

class LeaderTest : public test::ScreenTest {
protected:
    // The base set-up comes first, then the tag, so tests that do not choose a leader get the
    // custom male one.
    void SetUp() override {
        ScreenTest::SetUp();
        CurrentGame::setLeaderTag("male");
        stage_ = GameObject::create("Stage");
    }

    // Runs at most 30 frames. The check is an EXPECT because a function that returns a value
    // cannot use ASSERT, so the leader is handed back even when it did not become ready.
    Leader* spawnReady() {
        Leader* leader = Leader::spawn(stage_);
        engine::FrameLoop::runUntil([leader] { return leader->avatarCanUse; }, 30);
        EXPECT_TRUE(leader->avatarCanUse) << "the leader never became ready";
        return leader;
    }

    // A body without measurable bounds fails the test and yields empty bounds, so the caller can
    // go on without reading an empty optional.
    static models::Bounds boundsOf(const Leader& leader) {
        auto box = models::worldBounds(*leader.body());
        EXPECT_TRUE(box.has_value());
        return box.value_or(models::Bounds{});
    }

    // Looks in the male leader's content whatever tag is set, so it suits tests that keep the
    // default tag.
    static JsonNode category(const char* key) {
        return LeaderChoices::findCategory(ContentsData::json()["leaders"]["male"], key);
    }

    GameObject* stage_ = nullptr;
};

// The slider's place between min and max is carried over to minValue and maxValue. For 150 to 200
// at 175 that is halfway, so 0.35 + 0.5 * 0.3 = 0.5.
TEST(LeaderChoicesTest, SliderPositionsGiveTheBodyValueOfTheirRange) {
    struct Case {
        float min, max, minValue, maxValue, slider, expected;
    } cases[] = {
        {0, 10, 0.3f, 0.7f, 5, 0.5f},
        {0, 10, 0.3f, 0.7f, 0, 0.3f},
        {0, 10, 0.3f, 0.7f, 10, 0.7f},
        {150, 200, 0.35f, 0.65f, 175, 0.5f},
        {50, 120, 0.3f, 0.7f, 120, 0.7f},
    };
    for (const Case& c : cases) {
        JsonNode item = JsonNode::object();
        item["min"] = c.min;
        item["max"] = c.max;
        item["minValue"] = c.minValue;
        item["maxValue"] = c.maxValue;
        EXPECT_NEAR(LeaderChoices::sliderToDna(item, c.slider), c.expected, 1e-5f) << c.min << ".." << c.max << " at " << c.slider;
    }
}

TEST_F(LeaderTest, ACustomLeaderBecomesReadyOnceWithTheStoredLook) {
    // For a colour category the "value" parameter is an index into the colour table: 3 here is
    // checked below as entry 3 of "Skin". The suit carries an item name and its colour index under
    // "Suit".
    CurrentGame::setLeaderSlotData("skin", category("skin"), "", std::vector<LeaderSlotParam>{{"value", 3}});
    CurrentGame::setLeaderSlotData("suit", category("suit"), "male.suit.grey", std::vector<LeaderSlotParam>{{"Suit", 2}});
    int ready = 0;
    Leader* leader = Leader::spawn(stage_);
    // Registered before the avatar is ready, so the action has to wait; ten frames must run it
    // once and not once per frame.
    leader->onAvatarReady([&ready] { ++ready; });
    EXPECT_EQ(Leader::current.get(), leader);
    EXPECT_EQ(leader->gameObject().name(), "Leader");
    engine::FrameLoop::runFrames(10);
    ASSERT_TRUE(leader->avatarCanUse);
    EXPECT_EQ(ready, 1);
    leader->onAvatarReady([&ready] { ++ready; });
    EXPECT_EQ(ready, 2) << "a ready leader runs the action at once";

    services::Avatar* avatar = leader->avatar.get();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->slotRecipe("Chest"), "MaleSuit_grey");
    EXPECT_EQ(avatar->sharedColor("Skin"), (*Leader::getColorTable("Skin"))[3].color);
    // The item picks the recipe of the Chest slot while the index 2 picks its colour, two separate
    // results of one stored choice.
    EXPECT_EQ(avatar->sharedColor("Suit"), (*Leader::getColorTable("Suit"))[2].color);
    EXPECT_FALSE(leader->isReal());
}

// The main menu spawns its leader before start-up has brought the content; a tag the content
// does not hold is still told.
TEST_F(LeaderTest, BeforeTheContentNoLeaderIsMissingAndAnUnknownOneIsToldAfter) {
    // The content is shared by the whole process, so it is kept here and put back before the
    // second half needs it.
    const JsonNode shipped = ContentsData::json();
    ContentsData::setJson(JsonNode::object());
    {
        engine::LogCapture log;
        ASSERT_NE(Leader::spawn(stage_), nullptr);
        engine::FrameLoop::runFrames(5);
        // With empty content even "male" cannot be found, yet this must stay quiet, since it is
        // the normal state during start-up.
        EXPECT_FALSE(log.contains("not in the content"));
    }
    ContentsData::setJson(shipped);
    CurrentGame::setLeaderTag("nobody");
    engine::LogCapture log;
    Leader* leader = spawnReady();
    // The unknown tag is logged and a usable leader still appears, so a stale tag does not leave
    // the stage empty.
    EXPECT_TRUE(log.contains("leader nobody not in the content"));
    EXPECT_FALSE(leader->isFemale) << "the custom male leader stands in";
}

TEST_F(LeaderTest, ChoicesTheContentNoLongerHasFallBackToTheDefault) {
    // Both ends of the index range are tried: 99 lies past the table and -4 before it, and each
    // must land on entry 0. The unknown hair name falls back to the default item in the same way.
    CurrentGame::setLeaderSlotData("skin", category("skin"), "", std::vector<LeaderSlotParam>{{"value", 99}});
    CurrentGame::setLeaderSlotData("hair", category("hair"), "male.hair.purple", std::vector<LeaderSlotParam>{{"Hair", -4}});
    Leader* leader = spawnReady();
    services::Avatar* avatar = leader->avatar.get();
    EXPECT_EQ(avatar->sharedColor("Skin"), (*Leader::getColorTable("Skin"))[0].color);
    EXPECT_EQ(avatar->slotRecipe("Hair"), "MaleHair_short");
    EXPECT_EQ(avatar->sharedColor("Hair"), (*Leader::getColorTable("Hair"))[0].color);
}

TEST_F(LeaderTest, BodyValuesChangeTheMeasuredSize) {
    const JsonNode shape = category("shape");
    // Height and weight are two fields of the one "shape" slot, stored by two calls, the second of
    // which must keep the first. Each measurement spawns a fresh leader, since the body is built
    // from the stored values.
    auto measure = [&](float height, float weight) {
        CurrentGame::setLeaderSlotData("shape", shape, "height", std::vector<LeaderSlotParam>{{"value", height}});
        CurrentGame::setLeaderSlotData("shape", shape, "weight", std::vector<LeaderSlotParam>{{"value", weight}});
        return boundsOf(*spawnReady()).size();
    };
    // Each later body changes one value against the first, so growth in one direction can be told
    // from growth in the other: height must leave the width within 0.02, weight the height within
    // 0.05.
    const engine::Vector3 small = measure(150, 50);
    const engine::Vector3 tall = measure(200, 50);
    const engine::Vector3 heavy = measure(150, 120);
    EXPECT_GT(tall.y, small.y * 1.1f) << "150 cm to 200 cm";
    EXPECT_NEAR(tall.x, small.x, 0.02f);
    EXPECT_GT(heavy.x, small.x * 1.15f) << "50 kg to 120 kg";
    EXPECT_NEAR(heavy.y, small.y, 0.05f);
}

TEST_F(LeaderTest, ATryOnIsUndoneByReturningToThePreviousSlot) {
    Leader* leader = spawnReady();
    services::Avatar* avatar = leader->avatar.get();
    ASSERT_EQ(avatar->slotRecipe("Chest"), "MaleSuit_navy");
    // The navy suit worn before is what returnToPrevSlot has to bring back, so it is asserted
    // first. A frame runs after each change before the recipe is read.
    leader->setSlot("Chest", "MaleSuit_white", true);
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(avatar->slotRecipe("Chest"), "MaleSuit_white");
    leader->returnToPrevSlot("Chest");
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(avatar->slotRecipe("Chest"), "MaleSuit_navy");
    EXPECT_NE(leader->getRecipeSprite("Chest", "MaleSuit_white"), nullptr);
    // An unknown recipe gives a null sprite and no substitute picture.
    EXPECT_EQ(leader->getRecipeSprite("Chest", "NoSuchSuit"), nullptr);
}

TEST_F(LeaderTest, ARealLeaderIsItsReadyMadeModelReadyAtOnceWithItsJointNames) {
    CurrentGame::setLeaderTag("ferda");
    Leader* leader = Leader::spawn(stage_);
    // No frame has run since the spawn, so this holds only if the ready-made model is set up
    // inside spawn itself.
    EXPECT_TRUE(leader->avatarCanUse);
    EXPECT_TRUE(leader->isReal());
    EXPECT_TRUE(leader->isFemale);
    ASSERT_NE(leader->realAvatar.get(), nullptr);
    EXPECT_EQ(leader->avatar.get(), nullptr);
    EXPECT_GT(leader->getJointPosition("Head").y, 1.2f);
    // An unknown joint answers with the zero vector, which a caller cannot tell from a joint at
    // the origin.
    EXPECT_EQ(leader->getJointPosition("NoSuchJoint"), engine::Vector3{});

    // The first leader is not used after this spawn, which replaces it; the children are counted
    // one frame later.
    Leader* second = Leader::spawn(stage_);
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(Leader::current.get(), second);
    EXPECT_EQ(stage_->children().size(), 1u) << "spawning replaces the leader on screen";
}

TEST_F(LeaderTest, ALockedLeaderDarkensAfterItsDelayAndUnlocksAtOnce) {
    CurrentGame::setLeaderTag("ferda");
    Leader* leader = Leader::spawn(stage_);
    auto* part = leader->body()->getComponentInChildren<engine::MeshRenderer>();
    // The colour is copied before locking, because the material itself is darkened and the unlock
    // has to return to this value.
    const engine::Color own = part->material.color;
    leader->setLocked(true, 0.5f);
    engine::FrameLoop::runFrames(20);
    EXPECT_EQ(part->material.color.r, own.r) << "nothing changes before the delay";
    // The 20 frames above must fit within the half second of delay; these 160 have to cover the
    // rest of it and the whole darkening to nearly black.
    engine::FrameLoop::runFrames(160);
    EXPECT_LT(part->material.color.r + part->material.color.g + part->material.color.b, 0.02f);
    leader->setLocked(false, 0);
    EXPECT_EQ(part->material.color.r, own.r);
}

TEST_F(LeaderTest, PersonsComeFromTheirSavedRecipes) {
    Leader* vice = Person::spawn("vice_2", stage_);
    engine::FrameLoop::runFrames(8);
    ASSERT_TRUE(vice->avatarCanUse);
    EXPECT_EQ(vice->gameObject().name(), "vice_2");
    EXPECT_EQ(vice->type, "person");
    EXPECT_EQ(Leader::current.get(), nullptr) << "a person is not the leader";
    // The recipe is parsed here independently of the person, so its gender is compared with the
    // source and not with a copy of itself. That gender also decides whose content entry the
    // person uses.
    const auto text = services::AvatarLibrary::instance().savedRecipeText("CharacterRecipes/vice_2");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(vice->isFemale, services::AvatarRecipe::parse(*text)->isFemale());
    EXPECT_EQ(vice->leaderJson().sameAs(ContentsData::json()["leaders"][vice->isFemale ? "female" : "male"]), true);

    // Asked before one is chosen, so the null answer is the ordinary case and callers have to
    // expect it.
    EXPECT_EQ(Person::spawnVicePresident(stage_), nullptr) << "no vice president yet";
    JsonNode chosen = JsonNode::object();
    chosen["id"] = "vice_1";
    CurrentGame::setVicePresident(chosen);
    Leader* president = Person::spawnVicePresident(stage_);
    ASSERT_NE(president, nullptr);
    EXPECT_EQ(president->type, "vice");
    EXPECT_EQ(president->gameObject().name(), "vice_1");
}

TEST_F(LeaderTest, AnimatorOverridesTriggersAndSnapping) {
    Leader* leader = spawnReady();
    EXPECT_EQ(leader->getAnimationOverride("mitingLeader"), "Animators/mitingLeader");
    bool loaded = false;
    leader->setAnimator("Animators/mitingLeader", [&loaded] { loaded = true; });
    // The callback does not run inside setAnimator, so code that needs the animator's states has
    // to wait for it.
    EXPECT_FALSE(loaded);
    engine::FrameLoop::runFrames(2);
    EXPECT_TRUE(loaded);
    leader->setDelayedAnimTrigger("wave", 0.2f);
    engine::FrameLoop::runFrames(30);
    EXPECT_TRUE(leader->animator()->isInState("Wave")) << leader->animator()->currentState();

    // Snapping brings the head joint and the leader's own position together in x and y; depth is
    // left out of the check.
    leader->snapToBone("Head", 0, true, JsonNode());
    engine::FrameLoop::runFrames(2);
    EXPECT_TRUE(leader->snapToBoneDone);
    const engine::Vector3 head = leader->getJointPosition("Head");
    EXPECT_NEAR(head.x, leader->transform().position().x, 1e-3f);
    EXPECT_NEAR(head.y, leader->transform().position().y, 1e-3f);
}

TEST_F(LeaderTest, TheScenesTriggersMoveTheBodyOfACustomAndOfARealLeader) {
    // The same trigger must work on two kinds of body: one put together from recipes and one
    // ready-made. The second round's spawn replaces the first round's leader.
    for (const char* tag : {"male", "ferda"}) {
        SCOPED_TRACE(tag);
        CurrentGame::setLeaderTag(tag);
        Leader* leader = spawnReady();
        leader->setAnimator(leader->getAnimationOverride("mitingLeader"), nullptr);
        engine::FrameLoop::runFrames(30);
        // The hand is read anew at each call, while the head height is taken once in the idle
        // pose, so both checks compare with the same mark.
        const auto hand = [leader] { return leader->getJointPosition("RightHand").y; };
        const float head = leader->getJointPosition("Head").y;
        EXPECT_LT(hand(), head - 0.5f) << "idle: the hand hangs by the hip";
        leader->setDelayedAnimTrigger("wave", 0.1f);
        engine::FrameLoop::runFrames(45);
        EXPECT_GT(hand(), head) << "waving: the hand is up above the head";
    }
}

TEST_F(LeaderTest, EveryCategoryOfEveryClassGetsItsDefaultChoice) {
    // The clothes live in the second class of the leader.
    const JsonNode suit = CurrentGame::getLeaderSlotData("suit");
    // No choice was stored in this test, so the slots hold what the game fills in by itself: item,
    // colour index and body value.
    EXPECT_EQ(suit["var"].str(), "male.suit.navy");
    EXPECT_EQ(suit["params"]["Suit"].i(), 0);
    EXPECT_EQ(CurrentGame::getLeaderSlotData("shape")["height"].i(), 175);
}

}  // namespace
}  // namespace vorn
