// The party's pictures: what a generation makes for a custom and a real party, in what
// order, and that its caller hears of it once the rig is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/custom_texture_generator.h"
#include "party/logo/my_material_extensions.h"
#include "party/logo/party_flag.h"
#include "party/logo/prepare_custom_logo.h"
#include "party/logo/tagged_objects.h"
#include "party/menu/menu_scenes.h"
#include "party/menu/prepare_start.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {
namespace {

using engine::GameObject;

// Runs picture generation through live scenes and stepped frames. A generation test puts a party
// into the static CurrentGame, requests pictures with a callback or through a scene, steps frames
// until the work has had time to end, and then reads the results back from CurrentGame. The later
// tests take the supporting pieces alone: colours and logos sent to tagged objects, the blend mode
// table, and the flag cloth. The fixture starts them in an empty scene, so any rig found there
// comes from the test itself.
class GeneratorTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MenuScenes::registerAll();
        // The builder is empty, so loading this scene adds no objects. It also serves as the
        // destination when the scene form is tested.
        engine::SceneRegistry::add("Blank", [] {});
        load("Blank");
    }
    void TearDown() override {
        engine::SceneRegistry::remove("Blank");
        ScreenTest::TearDown();
    }
    // Must run before the request, since the generator is given no party and works from
    // CurrentGame. Only the names and the logo slot are set here; a test that needs another slot,
    // such as colorBgr, sets it itself.
    static void customParty() {
        CurrentGame::setPartyShortName("YUP");
        CurrentGame::setPartyName("Yeni Ufuk Partisi");
        CurrentGame::setPartySlotData("logo", 4);
    }
};

TEST_F(GeneratorTest, ACustomPartyGetsItsLogoFlagAndOneBusPaintPerSkinThenTheCallbackWithoutTheRig) {
    customParty();
    engine::LogCapture log;
    bool done = false, rigGoneFirst = false;
    CustomTextureGenerator::generate([&] {
        done = true;
        // Sampled inside the callback, because a lookup after the frames have run could not tell
        // whether the rig went before or after the call.
        rigGoneFirst = GameObject::find("CustomTextureGenerator", true) == nullptr;
    });
    // The rig exists as soon as generate returns, before any frame. This also proves the name is
    // right, so the null found in the callback means the rig was removed and not that the lookup
    // was misspelt.
    ASSERT_NE(GameObject::find("CustomTextureGenerator", true), nullptr);
    frames(40);
    ASSERT_TRUE(done);
    EXPECT_TRUE(rigGoneFirst);
    EXPECT_TRUE(CustomTextureGenerator::isGenerated);
    ASSERT_TRUE(CurrentGame::partyLogo);
    EXPECT_EQ(CurrentGame::partyLogo->texture->width(), 512);
    ASSERT_TRUE(CurrentGame::partyFlagTexture);
    EXPECT_EQ(CurrentGame::partyFlagTexture->width(), 1024);
    // The expected count is read from the contents data, so adding a skin there needs no change
    // here.
    EXPECT_EQ(CurrentGame::customBusTextures.size(), ContentsData::json()["customParty"]["secondSkins"].count());
    for (const auto& skin : CurrentGame::customBusTextures) {
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->height(), 1024);
    }
    EXPECT_EQ(PartyFlag::flagMaterialTexture(), CurrentGame::partyFlagTexture);
    EXPECT_TRUE(log.contains("custom party materials recreated"));
}

TEST_F(GeneratorTest, ARequestDuringAGenerationWaitsForItAndThenSeesTheNewDesign) {
    customParty();
    int first = 0, second = 0, rigs = 0;
    std::shared_ptr<engine::Texture> firstFlag;
    CustomTextureGenerator::generate([&] {
        ++first;
        // Holding the pointer keeps the first flag alive, so the second one cannot be allocated at
        // the same address and pass for it in the final comparison.
        firstFlag = CurrentGame::partyFlagTexture;
    });
    frames(3);
    // The design changes while the first generation is still under way, so only a second run
    // started afterwards can show it.
    CurrentGame::setPartySlotData("colorBgr", 9);
    CustomTextureGenerator::generate([&] { ++second; });
    for (int frame = 0; frame < 80; ++frame) {
        int alive = 0;
        // Each match adds 1, and the highest count over the 80 frames is kept. Two rigs sharing
        // even one of the sampled frames would give 2 and fail.
        for (GameObject* root : GameObject::roots()) alive += root->name() == "CustomTextureGenerator";
        rigs = std::max(rigs, alive);
        frames(1);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rigs, 1) << "two rigs photographed each other";
    EXPECT_NE(CurrentGame::partyFlagTexture, firstFlag) << "the waiting request made no pictures of its own";
}

TEST_F(GeneratorTest, ARealPartyTakesItsReadyPicturesAndKeepsTheBusPaints) {
    CurrentGame::setPartyShortName("AUP");
    // A tiny marker texture. The check at the end compares pointers, so a repainted or copied
    // texture would fail even with the same size.
    auto kept = engine::Texture::create(4, 4);
    CurrentGame::customBusTextures = {kept};
    bool done = false;
    CustomTextureGenerator::generate([&] { done = true; });
    frames(6);
    ASSERT_TRUE(done);
    // Checked for null first, as two missing pictures would compare equal below.
    ASSERT_TRUE(CurrentGame::partyLogo);
    ASSERT_TRUE(CurrentGame::partyFlagTexture);
    EXPECT_EQ(CurrentGame::partyFlagTexture, ResourcePictures::sprite("party-flags/ufuk")->texture);
    EXPECT_EQ(CurrentGame::partyLogo, ResourcePictures::sprite("party-icons/ufuk"));
    ASSERT_EQ(CurrentGame::customBusTextures.size(), 1u);
    EXPECT_EQ(CurrentGame::customBusTextures[0], kept);
}

TEST_F(GeneratorTest, TheSceneFormGeneratesAndThenLoadsTheScreenAskedFor) {
    customParty();
    PrepareCustomLogo::afterLoadScene("Blank");
    frames(2);
    // Blank was already active before the request, so without this look midway, finding Blank at
    // the end would not prove that the scenes changed.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "PrepareCustomLogo");
    frames(40);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Blank");
    EXPECT_TRUE(CurrentGame::partyFlagTexture);
    EXPECT_EQ(CurrentGame::customBusTextures.size(), ContentsData::json()["customParty"]["secondSkins"].count());
}

TEST_F(GeneratorTest, TheStartScreenFlagShowsThePartysFlagOnceGenerated) {
    for (const char* party : {"KLP", "YUP"}) {
        // Drops the previous party's data, so the second pass cannot succeed on pictures left by
        // the first.
        CurrentGame::clearAll();
        if (std::string(party) == "YUP") {
            customParty();
        } else {
            CurrentGame::setPartyShortName(party);
        }
        CurrentGame::setLeaderName("Deniz Can");
        load("PrepareStart");
        frames(40);
        PartyFlag* flag = PrepareStart::instance->partyFlag.get();
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->cloth->material.texture, CurrentGame::partyFlagTexture) << party;
        // The comparison above also holds when both textures are null, so the cloth's own is
        // checked too.
        EXPECT_TRUE(flag->cloth->material.texture) << party;
    }
}

TEST_F(GeneratorTest, AColourGoesToTheMeshPictureFirstThenTheImageThenTheText) {
    GameObject* canvas = engine::UiFactory::canvas("Canvas");
    GameObject* both = engine::UiFactory::image(*canvas, "both", engine::Color::white());
    both->addComponent<engine::MeshRenderer>();
    GameObject* image = engine::UiFactory::image(*canvas, "image", engine::Color::white());
    GameObject* text = engine::UiFactory::text(*canvas, "text", "YUP", 30, engine::Color::white());
    GameObject* label = GameObject::create("label");
    label->addComponent<engine::WorldText>();
    // The first object carries both a mesh and an image, which makes the order visible: the colour
    // stops at the mesh and the image stays white. The others carry one target each.
    TaggedObjects group{"colorLogo", {both, image, text, label}};
    group.exec("color", "D7263D");
    const engine::Color red = engine::Color::fromBytes(0xD7, 0x26, 0x3D);
    EXPECT_EQ(both->getComponent<engine::MeshRenderer>()->material.color, red);
    EXPECT_EQ(both->getComponent<engine::Image>()->color(), engine::Color::white()) << "the image went before the mesh";
    EXPECT_EQ(image->getComponent<engine::Image>()->color(), red);
    EXPECT_EQ(text->getComponent<engine::Text>()->color(), red);
    EXPECT_EQ(label->getComponent<engine::WorldText>()->color(), red);
    group.exec("size", "D7263D");
    group.exec("logo", "custom-party-icons/kitap");
    EXPECT_TRUE(both->getComponent<engine::MeshRenderer>()->material.texture);
    EXPECT_TRUE(image->getComponent<engine::Image>()->sprite);
}

TEST_F(GeneratorTest, BlendModesFollowTheTable) {
    struct Row {
        int mode;
        int src, dst, zWrite, queue;
        const char* keyword;
        bool transparent;
    };
    const Row rows[] = {{0, 1, 0, 1, -1, nullptr, false},
                        {1, 1, 0, 1, 2450, "_ALPHATEST_ON", false},
                        {2, 5, 10, 0, 3000, "_ALPHABLEND_ON", true},
                        {3, 1, 10, 0, 3000, "_ALPHAPREMULTIPLY_ON", true}};
    for (const Row& row : rows) {
        engine::Material material;
        // Starts at the opposite of the expected value, so a set-up that never touches the flag
        // fails. For mode 2 the material starts opaque and must end transparent.
        material.transparent = !row.transparent;
        const BlendSetup setup = MyMaterialExtensions::mySetupMaterialWithBlendMode(material, row.mode);
        EXPECT_EQ(setup.mode, static_cast<float>(row.mode));
        EXPECT_EQ(setup.srcBlend, row.src) << row.mode;
        EXPECT_EQ(setup.dstBlend, row.dst) << row.mode;
        EXPECT_EQ(setup.zWrite, row.zWrite) << row.mode;
        EXPECT_EQ(setup.renderQueue, row.queue) << row.mode;
        EXPECT_EQ(setup.keywords.size(), row.keyword ? 1u : 0u) << row.mode;
        // A null keyword means the set must be empty, which the size check covers; it must not
        // reach the lookup.
        if (row.keyword) EXPECT_TRUE(setup.keywords.count(row.keyword)) << row.mode;
        EXPECT_EQ(material.transparent, row.transparent) << row.mode;
    }
    engine::Material material;
    material.transparent = true;
    const BlendSetup other = MyMaterialExtensions::mySetupMaterialWithBlendMode(material, 7);
    EXPECT_FALSE(other.known);
    EXPECT_EQ(other.mode, 7.0f);
    EXPECT_TRUE(material.transparent) << "a mode outside the table changed the drawing";
}

TEST_F(GeneratorTest, TheFlagWavesAndACustomOneFollowsTheSharedMaterial) {
    PartyFlag* flag = PartyFlag::create(nullptr);
    flag->set("custom");
    // Relies on the shared flag texture being empty at this point, since a custom flag takes its
    // picture from there.
    EXPECT_FALSE(flag->cloth->material.texture);
    auto picture = engine::Texture::create(8, 8);
    PartyFlag::flagMaterialTexture() = picture;
    frames(1);
    EXPECT_EQ(flag->cloth->material.texture, picture);
    // A copy, not a reference, so the waving mesh cannot change it before the comparison.
    const auto before = flag->cloth->mesh->data().positions;
    frames(10);
    const auto after = flag->cloth->mesh->data().positions;
    ASSERT_EQ(before.size(), after.size());
    float moved = 0, atPole = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const float dz = std::abs(after[i].z - before[i].z);
        // Vertices with x below 0.05 count as the pole edge. One at x 0.02 that shifts by 0.002 in
        // z breaks the 0.001 limit, while elsewhere at least one vertex must shift by more than
        // 0.01.
        if (before[i].x < 0.05f) atPole = std::max(atPole, dz);
        moved = std::max(moved, dz);
    }
    EXPECT_GT(moved, 0.01f) << "the cloth stood still";
    EXPECT_LT(atPole, 0.001f) << "the cloth came off its pole";
    // Switching to a named party must drop the shared picture for one of its own, though the
    // shared one is still set.
    flag->set("kalkan");
    EXPECT_NE(flag->cloth->material.texture, picture);
    EXPECT_TRUE(flag->cloth->material.texture);
}

}  // namespace
}  // namespace vorn::test
