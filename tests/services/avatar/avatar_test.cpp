/*
 * Builds character bodies from templates and recipes found in the content folder and checks their
 * parts, colours, sizes and movement. Changes to slots, shared colours and body values are
 * gathered on the avatar, build() requests a rebuild, and the new body is there after a later
 * frame, so tests run frames before looking. Joints and dressed parts are looked up by name, and a
 * missing name means the part is not worn. The avatar library, one shared instance, supplies the
 * recipes by slot, name and race.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "services/avatar/avatar.h"
#include "services/avatar/avatar_library.h"

namespace {

using engine::GameObject;
using services::Avatar;
using services::AvatarLibrary;

class AvatarTest : public ::testing::Test {
protected:
    // The order matters: the library is shared between tests and is reloaded last, once the
    // content folder has been registered again.
    void SetUp() override {
        engine::World::reset();
        engine::Resources::clear();
        engine::Resources::addFolder(VORN_SOURCE_DIR "/content");
        AvatarLibrary::instance().reload();
    }
    void TearDown() override {
        engine::World::reset();
        engine::Resources::clear();
    }

    // Counts the notifications of an avatar.
    struct Journal {
        int created = 0;
        int updated = 0;
    };
    // The callbacks keep a reference to the journal, so it has to live for as long as frames are
    // run with this avatar.
    static void watch(Avatar* avatar, Journal& journal) {
        avatar->onCreated([&journal] { ++journal.created; });
        avatar->addUpdatedListener([&journal] { ++journal.updated; });
    }
    // Joints of the skeleton and worn pieces such as "Tie" answer to the same lookup, so this
    // works for both.
    static bool hasPart(const Avatar& avatar, const char* name) { return avatar.joint(name) != nullptr; }
};

TEST_F(AvatarTest, ReportsCreatedThenUpdatedAfterARebuildWithTheHeadAboveTheFeet) {
    Avatar* avatar = Avatar::create("Leaders/AvatarMale");
    Journal journal;
    watch(avatar, journal);
    EXPECT_EQ(journal.created, 0) << "created arrives on a later frame";
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(journal.created, 1);
    EXPECT_EQ(journal.updated, 0);

    avatar->setSlot("Neck", "MaleNeck_plain");
    avatar->setSharedColor("Accessory", engine::Color::green());
    avatar->build();
    avatar->build();
    engine::FrameLoop::runFrames(2);
    EXPECT_EQ(journal.updated, 1) << "two build requests in a frame make one rebuild";
    EXPECT_TRUE(hasPart(*avatar, "Tie"));
    // The tie takes the shared "Accessory" colour, which shows that the slot and the colour set
    // before build() arrive in the same rebuild.
    EXPECT_EQ(avatar->joint("Tie")->getComponent<engine::MeshRenderer>()->material.color, engine::Color::green());

    const auto head = avatar->jointPosition("Head");
    const auto feet = avatar->jointPosition("Feet");
    // Both positions are optional, so they are checked before being dereferenced; a joint the body
    // lacks, such as "Tail", gives an empty one.
    ASSERT_TRUE(head && feet);
    EXPECT_GT(head->y - feet->y, 1.3f);
    EXPECT_LT(head->y - feet->y, 2.0f);
    EXPECT_FALSE(avatar->jointPosition("Tail"));

    // Body values change the proportions.
    avatar->setDna("height", 1.0f);
    avatar->build();
    engine::FrameLoop::runFrames(1);
    // The variable head is a copy taken before the rebuild, so this compares the new height with
    // the old one.
    EXPECT_GT(avatar->jointPosition("Head")->y, head->y + 0.1f);
}

TEST_F(AvatarTest, BodiesOfAnyWeightShareTheirPartMeshesAndKeepTheirWidths) {
    Avatar* slim = Avatar::create("Leaders/AvatarMale");
    Avatar* heavy = Avatar::create("Leaders/AvatarMale");
    slim->setDna("weight", 0.0f);
    heavy->setDna("weight", 1.0f);
    slim->build();
    heavy->build();
    engine::FrameLoop::runFrames(2);
    // Returns null for a part that is not there, so the assertion in the loop can name it.
    auto renderer = [](const Avatar* avatar, const char* part) {
        GameObject* object = avatar->joint(part);
        return object ? object->getComponent<engine::MeshRenderer>() : nullptr;
    };
    auto worldWidth = [&](const Avatar* avatar, const char* part) {
        const engine::MeshRenderer* r = renderer(avatar, part);
        // Extents are half sizes, hence the doubling. The mesh is the same for both bodies, so a
        // difference in width can come just from the transform, which is why the bounds are taken
        // to world space first.
        return 2.0f * r->mesh->bounds().transformed(r->transform().localToWorldMatrix()).extents.x;
    };
    for (const char* part : {"Torso", "LegMesh", "ArmMesh", "HeadMesh", "NeckMesh"}) {
        ASSERT_TRUE(renderer(slim, part) && renderer(heavy, part)) << part;
        // Compares identity, not shape: a mesh made per body would fail here even with equal
        // vertices.
        EXPECT_EQ(renderer(slim, part)->mesh, renderer(heavy, part)->mesh) << part << " is drawn from one mesh for both";
    }
    // Weight 0 and 1 make the body 0.8 and 1.4 wide: the torso 0.36 m at 1.
    EXPECT_NEAR(worldWidth(slim, "Torso"), 0.36f * 0.8f, 1e-3f);
    // In numbers, the slim torso is 0.36 x 0.8 = 0.288 m wide and the heavy one 0.36 x 1.4 = 0.504
    // m. The legs, 0.07 m to either side at scale 1, come to 0.112 m and 0.196 m.
    EXPECT_NEAR(worldWidth(heavy, "Torso"), 0.36f * 1.4f, 1e-3f);
    EXPECT_NEAR(worldWidth(slim, "LegMesh"), 2 * 0.07f * 0.8f, 1e-3f);
    EXPECT_NEAR(worldWidth(heavy, "LegMesh"), 2 * 0.07f * 1.4f, 1e-3f);
}

TEST_F(AvatarTest, AMissingRecipeStillCompletesWithAWarning) {
    // Created before the avatar so that it catches the warnings of the builds that follow.
    engine::LogCapture log;
    Avatar* avatar = Avatar::create("AvatarFemale");
    Journal journal;
    watch(avatar, journal);
    // A recipe that does not exist and one for another race are treated alike: the log names it,
    // the slot stays bare, and the rest of the body is still built.
    avatar->setSlot("Hair", "FemaleHair_mohawk");
    avatar->setSlot("Chest", "MaleSuit_navy");  // not for this race
    avatar->setSlot("Feet", "");                 // an empty name clears the slot
    avatar->build();
    engine::FrameLoop::runFrames(2);
    EXPECT_EQ(journal.created, 1);
    EXPECT_EQ(journal.updated, 1);
    EXPECT_TRUE(log.contains("FemaleHair_mohawk"));
    EXPECT_TRUE(log.contains("MaleSuit_navy"));
    EXPECT_FALSE(hasPart(*avatar, "Hair"));
    EXPECT_FALSE(hasPart(*avatar, "Jacket"));
    EXPECT_FALSE(hasPart(*avatar, "LeftShoe"));
    EXPECT_TRUE(hasPart(*avatar, "HeadMesh"));

    // An unknown template and an unreadable recipe still give a body that reports.
    Avatar* fallback = Avatar::create("AvatarAlien");
    Avatar* unreadable = Avatar::createFromRecipe("{ not json");
    Journal a;
    Journal b;
    watch(fallback, a);
    watch(unreadable, b);
    // The second text is valid JSON but an array, not a recipe. Loading it still leads to a
    // rebuild, which the updated count of 1 below confirms.
    unreadable->loadRecipe("[]");
    engine::FrameLoop::runFrames(2);
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(b.created, 1);
    EXPECT_EQ(b.updated, 1);
    EXPECT_TRUE(log.contains("avatar template not found: AvatarAlien"));
    EXPECT_TRUE(hasPart(*fallback, "Head"));
}

TEST_F(AvatarTest, SlotRecipesByNameWithAThumbnailPerRace) {
    const auto& library = AvatarLibrary::instance();
    const auto* hair = library.findRecipe("Hair", "MaleHair_short", "HumanMale");
    ASSERT_NE(hair, nullptr);
    // Slot, name and race must all fit: a known name under the wrong race or the wrong slot finds
    // nothing.
    EXPECT_EQ(library.findRecipe("Hair", "MaleHair_short", "HumanFemale"), nullptr);
    EXPECT_EQ(library.findRecipe("Chest", "MaleHair_short", "HumanMale"), nullptr);
    EXPECT_NE(library.findRecipe("Hair", "FemaleHair_bun", "k4m Female"), nullptr) << "a female race of another set";

    auto male = library.thumbnail(*hair, "HumanMale");
    ASSERT_TRUE(male);
    // Asking again returns the same texture object, so thumbnails are kept, not drawn anew; each
    // race has a picture of its own.
    EXPECT_EQ(male, library.thumbnail(*hair, "HumanMale"));
    EXPECT_NE(male->pixels(), library.thumbnail(*hair, "HumanFemale")->pixels());
    EXPECT_EQ(male->width(), 64);

    // Every wardrobe item the content offers is a recipe of its slot that the leader's race wears.
    const auto content = nlohmann::json::parse(*engine::Resources::loadText("ContentsData"));
    int checked = 0;
    for (const char* tag : {"male", "female"}) {
        const auto& leader = content["leaders"][tag];
        const std::string race = leader["activeRace"];
        for (const auto& cls : leader["classes"]) {
            for (const auto& [key, category] : cls["categories"].items()) {
                // A category without "items" falls back to an empty array and is passed over, as
                // are items with no recipe or an empty one.
                for (const auto& item : category.value("items", nlohmann::json::array())) {
                    const std::string recipe = item.value("recipe", "");
                    if (!item.contains("recipe") || recipe.empty()) continue;
                    EXPECT_NE(library.findRecipe(category["slot"].get<std::string>(), recipe, race), nullptr)
                        << tag << " " << recipe;
                    ++checked;
                }
            }
        }
    }
    // Guards against a vacuous pass: if the content's layout changed and the loops found nothing,
    // the checks above would not fail on their own.
    EXPECT_GT(checked, 20);
    ASSERT_NE(library.colorTable("Skin"), nullptr);
    EXPECT_GE(library.colorTable("Skin")->size(), 5u);
}

TEST_F(AvatarTest, LoadsASavedRecipeAndSavesItBack) {
    const auto text = AvatarLibrary::instance().savedRecipeText("CharacterRecipes/vice_2");
    ASSERT_TRUE(text);
    // A name that climbs out of the folder with ".." yields no text, even though ContentsData
    // itself is a loadable resource.
    EXPECT_FALSE(AvatarLibrary::instance().savedRecipeText("../ContentsData"));
    Avatar* vice = Avatar::createFromRecipe(*text);
    // Race, sex and slots can be read straight after creation; the worn parts, like the skirt
    // below, need a frame.
    EXPECT_TRUE(vice->isFemale());
    EXPECT_EQ(vice->race(), "k4m Female");
    EXPECT_EQ(vice->slotRecipe("Hair"), "FemaleHair_long");
    engine::FrameLoop::runFrames(1);
    EXPECT_TRUE(hasPart(*vice, "Skirt"));

    // A round trip through text. Colours are compared in hex, the precision that matters here, not
    // as raw floats.
    Avatar* copy = Avatar::createFromRecipe(vice->recipe().toText());
    EXPECT_EQ(copy->recipe().slots, vice->recipe().slots);
    EXPECT_EQ(services::colorToHex(*copy->sharedColor("Skin")), services::colorToHex(*vice->sharedColor("Skin")));
}

TEST_F(AvatarTest, HidingKeepsTheBodyHiddenThroughRebuilds) {
    Avatar* avatar = Avatar::create("AvatarMale");
    // Hidden before the first body exists, so the renderers made by the later build have to pick
    // up the hidden state themselves.
    avatar->setVisible(false);
    avatar->build();
    engine::FrameLoop::runFrames(2);
    const auto renderers = avatar->gameObject().getComponentsInChildren<engine::MeshRenderer>(true);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(renderers.empty());
    for (auto* r : renderers) EXPECT_FALSE(r->enabled());
    avatar->setVisible(true);
    // Showing takes effect at once, without another frame or rebuild.
    for (auto* r : avatar->gameObject().getComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_TRUE(r->enabled());
}

TEST_F(AvatarTest, TintTweensDarkenEveryPartAndComeBack) {
    Avatar* avatar = Avatar::create("AvatarMale");
    engine::FrameLoop::runFrames(1);
    GameObject* jacket = avatar->joint("Jacket");
    ASSERT_NE(jacket, nullptr);
    // A copy of the untinted colour, kept to compare with after the tint has gone to black and
    // back.
    const engine::Color suit = jacket->getComponent<engine::MeshRenderer>()->material.color;
    avatar->tweenTint(engine::Color::black(), 1.0f);
    // At 60 frames a second 70 frames are about 1.17 s, past the 1 s tween; the 40 frames further
    // down are about 0.67 s for a 0.5 s tween.
    engine::FrameLoop::runFrames(70);
    for (auto* r : avatar->gameObject().getComponentsInChildren<engine::MeshRenderer>(true)) {
        EXPECT_EQ(r->material.color, engine::Color::black());
    }
    avatar->tweenTint(engine::Color::white(), 0.5f);
    engine::FrameLoop::runFrames(40);
    const engine::Color back = jacket->getComponent<engine::MeshRenderer>()->material.color;
    // The tint has to be applied to each part's own colour, not to the one currently shown: once
    // that was black, the suit's colour could not be recovered.
    EXPECT_NEAR(back.r, suit.r, 1e-4f);
    EXPECT_NEAR(back.b, suit.b, 1e-4f);
}

// Sits on the avatar's own object and notes the names of animation events in the order they
// arrive.
class PunchLog : public engine::Component, public engine::AnimationEventReceiver {
public:
    void onAnimationEvent(const engine::AnimationEvent& e) override { names.push_back(e.name); }
    std::vector<std::string> names;
};

TEST_F(AvatarTest, AnimatorSwapDrivesTheBodyAndItsEvents) {
    Avatar* avatar = Avatar::create("AvatarMale");
    auto* log = avatar->gameObject().addComponent<PunchLog>();
    engine::FrameLoop::runFrames(1);
    ASSERT_TRUE(avatar->setAnimator("Animators/ViceLeaderFightAnim"));
    // A controller that cannot be found is refused and the one set before stays in use, as the
    // punch below still plays.
    EXPECT_FALSE(avatar->setAnimator("Animators/Nothing"));
    const engine::Vector3 handAtRest = *avatar->jointPosition("LeftHand");
    avatar->animator()->setTrigger("left");
    // After 13 frames, a little over 0.2 s, the hand is caught in mid-punch. The 40 further frames
    // leave time for both events, the hit first and then the one that allows the next punch.
    engine::FrameLoop::runFrames(13);
    EXPECT_GT(avatar->jointPosition("LeftHand")->z, handAtRest.z + 0.2f) << "the punch swings the hand forward";
    engine::FrameLoop::runFrames(40);
    EXPECT_EQ(log->names, (std::vector<std::string>{"LeftPunchEvent", "canPunchAgainEvent"}));
}

TEST_F(AvatarTest, ReadyMadeLeadersCarryTheirOwnJointNames) {
    // Comes before the first instantiate(), because SetUp() has cleared the resources and the
    // leader templates have to be registered again.
    services::registerAvatarTemplates();
    GameObject* kavo = engine::Resources::instantiate("Leaders/kavo");
    ASSERT_NE(kavo, nullptr);
    // These models keep their own spelling, "head" in lower case and "hand_R", where the built
    // avatars use names like "Head" and "LeftHand", so code looking for joints has to know which
    // kind it has.
    GameObject* head = kavo->findDescendant("head");
    GameObject* feet = kavo->findDescendant("Feet");
    ASSERT_TRUE(head && feet);
    EXPECT_GT(head->transform().position().y, feet->transform().position().y + 1.2f);
    EXPECT_NE(kavo->findDescendant("hand_R"), nullptr);
    EXPECT_NE(kavo->getComponent<engine::Animator>(), nullptr);
    EXPECT_NE(kavo->findDescendant("Glasses"), nullptr) << "dressed as its look says";

    // An unknown name gives null, unlike Avatar::create(), which falls back to a body.
    EXPECT_EQ(services::createReadyMadeModel("nobody"), nullptr);
    GameObject* templated = engine::Resources::instantiate("Leaders/AvatarFemale");
    ASSERT_NE(templated, nullptr);
    EXPECT_TRUE(templated->getComponent<Avatar>()->isFemale());
}

}  // namespace
