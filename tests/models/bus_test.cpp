/*
 * Builds the bus model and measures the result: overall size, wheel pivots, roof deck, paint and
 * exchangeable parts. Objects are found by their path in the model, so these tests also fix the
 * names that other code can look up. Bounds are taken in world space, with the bus left at its
 * place of origin.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/render/world_text.h"
#include "model_test_support.h"
#include "models/bus.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class BusTest : public models::testing::ModelTest {};

TEST_F(BusTest, HasItsPartsAtBusSizeWithWheelsOnTheGround) {
    GameObject* bus = models::buildBus(nullptr);
    EXPECT_EQ(bus->name(), "Bus");
    for (const char* path : {"Body", "Windows", "Trim", "Headlights", "TailLights", "FrontSign", "RoofPlatform/Railing",
                             "RoofPlatform/Stand", "Parts/Engine", "Parts/Music", "Parts/Roof"}) {
        // The look-up itself reports a missing part, so its result is not needed.
        part(*bus, path);
    }
    const models::Bounds all = bounds(*bus);
    EXPECT_NEAR(all.min.y, 0.0f, 0.01f) << "stands on the ground";
    EXPECT_NEAR(all.size().z, 11.1f, 0.3f) << "a coach's length, bumpers included";
    EXPECT_GT(all.size().x, 2.5f);
    EXPECT_LT(all.size().x, 3.3f) << "mirrors stick out a little, no more";
    // Measured on the body apart from the whole, since the mirrors and bumpers reach beyond it.
    const models::Bounds body = bounds(part(*bus, "Body"));
    EXPECT_NEAR(body.size().x, models::bus::kWidth, 0.01f);
    EXPECT_NEAR(body.max.y, models::bus::kRoofHeight, 0.01f);
    EXPECT_GT(body.max.z, 5.4f) << "faces +z";

    for (const char* wheel : {"tireFrontLeft", "tireFrontRight", "tireRearLeft", "tireRearRight"}) {
        GameObject& pivot = part(*bus, std::string("Wheels/") + wheel);
        const models::Bounds tyre = bounds(pivot);
        EXPECT_NEAR(tyre.min.y, 0.0f, 0.02f) << wheel;
        // The pivot sits on the axle, so turning it about x rolls the wheel in place.
        const Vector3 before = tyre.centre();
        // An off-centre pivot would carry the tyre along as it turns. With an offset of 0.1, a
        // turn of 30 degrees moves the centre by 2 * 0.1 * sin(15) = 0.052, which is over the
        // limit of 0.03.
        pivot.transform().setLocalEulerAngles({-30, 0, 0});
        EXPECT_NEAR(Vector3::distance(bounds(pivot).centre(), before), 0.0f, 0.03f) << wheel;
    }
}

TEST_F(BusTest, RoofDeckCarriesASpeakerWhereTheRallyPutsTheLeader) {
    GameObject* bus = models::buildBus(nullptr);
    // Only the deck's own mesh counts. With its children included, the top would be that of the
    // railing and not the floor people stand on.
    const models::Bounds deck = ownBounds(part(*bus, "RoofPlatform"));
    EXPECT_NEAR(deck.max.y, models::bus::kDeckHeight, 0.001f);
    // A spot counts as on the deck when its height matches the floor to within 0.001 and it lies
    // strictly inside the edges.
    const auto onDeck = [&](Vector3 p) {
        return std::abs(p.y - deck.max.y) < 0.001f && p.x > deck.min.x && p.x < deck.max.x && p.z > deck.min.z &&
               p.z < deck.max.z;
    };
    EXPECT_TRUE(onDeck(part(*bus, "RoofPlatform/Stand").transform().position()));
    // These are fixed numbers, so a change to the deck's height or outline that leaves the leader
    // floating or sunk fails here.
    EXPECT_TRUE(onDeck({-0.8f, 2.88f, 1.8f})) << "the rally's leader spot";
    // The railing stands round the deck, above the roof.
    const models::Bounds railing = bounds(part(*bus, "RoofPlatform/Railing"));
    EXPECT_GT(railing.max.y, deck.max.y + 0.8f);
}

TEST_F(BusTest, LookPaintsTheBodyAndWritesTheSign) {
    // Comparing the pointer later shows that the body uses this very texture.
    auto skin = engine::Texture::solid(engine::Color::white());
    models::BusLook look;
    look.body = {0.1f, 0.4f, 0.9f};
    look.skin = skin;
    look.signText = "VORN";
    GameObject* bus = models::buildBus(nullptr, look);
    EXPECT_EQ(material(*bus, "Body").color, look.body);
    EXPECT_EQ(material(*bus, "Body").texture, skin);
    auto* text = part(*bus, "FrontSign/Text").getComponent<engine::WorldText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "VORN");

    // A bus with the default look must have neither a label nor a texture.
    GameObject* plain = models::buildBus(nullptr);
    EXPECT_EQ(plain->findChild("FrontSign/Text"), nullptr) << "no text, no label";
    EXPECT_EQ(material(*plain, "Body").texture, nullptr);
}

TEST_F(BusTest, EachFittedPartHangsOnItsMountAndARefitReplacesIt) {
    // One look to fit, with the names of the parts expected on the three mounts.
    struct Case {
        models::BusLook look;
        const char* engine;
        const char* music;
        const char* roof;  // null: a bare roof
    };
    const engine::Color gold{0.9f, 0.7f, 0.1f};
    const Case cases[] = {
        {{}, "StandardEngine", "Horns", nullptr},
        {{.skin = nullptr, .accent = gold, .signText = {}, .engine = models::BusEngine::Strong, .music = models::BusMusic::DoubleHorns, .roof = models::BusRoof::Flags},
         "StrongEngine", "DoubleHorns", "Flags"},
        {{.skin = nullptr, .accent = gold, .signText = {}, .engine = models::BusEngine::Racing, .music = models::BusMusic::SpeakerStack, .roof = models::BusRoof::Stage},
         "RacingEngine", "SpeakerStack", "Stage"},
    };
    // The same bus goes through all the cases. A refit that left the old part in place would give
    // a mount two children, so the counts of 1 check the removal as well.
    GameObject* bus = models::buildBus(nullptr);
    for (const Case& c : cases) {
        models::fitBusParts(*bus, c.look);
        GameObject& engineMount = part(*bus, "Parts/Engine");
        ASSERT_EQ(engineMount.childCount(), 1);
        EXPECT_EQ(engineMount.child(0)->name(), c.engine);
        GameObject& musicMount = part(*bus, "Parts/Music");
        ASSERT_EQ(musicMount.childCount(), 1);
        EXPECT_EQ(musicMount.child(0)->name(), c.music);
        GameObject& roofMount = part(*bus, "Parts/Roof");
        // A bare roof has no decoration whose colour or height could be checked, so the case ends
        // here.
        if (!c.roof) {
            EXPECT_EQ(roofMount.childCount(), 0);
            continue;
        }
        ASSERT_EQ(roofMount.childCount(), 1);
        EXPECT_EQ(roofMount.child(0)->name(), c.roof);
        // Decorations come in the party's accent colour and stay on the roof.
        const auto colour = c.look.roof == models::BusRoof::Flags ? material(roofMount, "Flags/Left1/Cloth").color
                                                                  : material(roofMount, "Stage").color;
        EXPECT_EQ(colour, gold);
        // The lowest point of the whole mount is used, so no piece of the decoration may sink into
        // the roof.
        EXPECT_GT(bounds(roofMount).min.y, models::bus::kRoofHeight);
    }
    // The bus still wears the last case, the racing engine, which brings a spoiler.
    EXPECT_NE(bus->findChild("Parts/Engine/RacingEngine/Spoiler"), nullptr);
}

}  // namespace
