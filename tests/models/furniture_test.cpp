/*
 * Checks the desks, chairs, podium and flag against real-world sizes and against the marker points
 * where people and chairs are placed. The markers matter as much as the meshes, because a figure
 * put on a misplaced one would sink into the furniture or face the wrong side.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "model_test_support.h"
#include "models/chair.h"
#include "models/desk.h"
#include "models/flag.h"
#include "models/podium.h"

namespace {

using engine::Color;
using engine::GameObject;

class FurnitureTest : public models::testing::ModelTest {};

TEST_F(FurnitureTest, DesksOfEveryStyleAreDeskSizedWithRoomForTheChair) {
    for (auto style : {models::DeskStyle::Classic, models::DeskStyle::Modern, models::DeskStyle::Walnut}) {
        GameObject* desk = models::buildDesk(nullptr, style);
        // A failure prints the style as its number in the enum.
        SCOPED_TRACE(static_cast<int>(style));
        const models::Bounds all = bounds(*desk);
        EXPECT_NEAR(all.size().x, 1.6f, 0.02f);
        EXPECT_NEAR(all.size().z, 0.8f, 0.02f);
        EXPECT_NEAR(all.max.y, 0.76f, 0.01f);
        EXPECT_NEAR(all.min.y, 0.0f, 0.01f);
        part(*desk, "Top");
        part(*desk, "Frame");
        // The two sides must agree: the modern desk has no handles and both other styles do.
        EXPECT_EQ(desk->findChild("Handles") != nullptr, style != models::DeskStyle::Modern) << "drawers, or legs only";
        // The marker has to lie beyond the desk's rear edge, at a smaller z than any of its
        // meshes.
        EXPECT_LT(part(*desk, "ChairSpot").transform().position().z, all.min.z) << "the chair stands behind";
    }
    const Color classic = material(*models::buildDesk(nullptr, models::DeskStyle::Classic), "Top").color;
    const Color modern = material(*models::buildDesk(nullptr, models::DeskStyle::Modern), "Top").color;
    EXPECT_NE(classic, modern);
}

TEST_F(FurnitureTest, ChairsSeatAtSittingHeight) {
    for (auto style : {models::ChairStyle::Office, models::ChairStyle::Throne}) {
        GameObject* chair = models::buildChair(nullptr, style);
        const models::Bounds all = bounds(*chair);
        EXPECT_NEAR(all.min.y, 0.0f, 0.01f);
        // Anything from 0.48 to 0.58 passes, so the styles may differ slightly in seat height.
        EXPECT_NEAR(part(*chair, "SeatPoint").transform().position().y, 0.53f, 0.05f);
        EXPECT_LT(all.size().x, 0.8f);
        // The back rises behind the seat.
        EXPECT_GT(ownBounds(part(*chair, "Seat")).max.y, 1.0f);
        // The seat mesh includes the back, which must reach past -0.2 on the side away from +z.
        EXPECT_LT(ownBounds(part(*chair, "Seat")).min.z, -0.2f);
    }
    EXPECT_GT(bounds(*models::buildChair(nullptr, models::ChairStyle::Throne)).max.y, 1.6f) << "the throne's high back";
}

TEST_F(FurnitureTest, PodiumShowsThePartyOnItsFront) {
    auto logo = engine::Texture::solid(Color::white());
    GameObject* podium = models::buildPodium(nullptr, {.front = {0.1f, 0.3f, 0.9f}, .frontTexture = logo});
    const models::Bounds all = bounds(*podium);
    EXPECT_NEAR(all.max.y, 1.4f, 0.05f) << "the microphone over a 1.18 m lectern";
    EXPECT_EQ(material(*podium, "Front").color, (Color{0.1f, 0.3f, 0.9f}));
    EXPECT_EQ(material(*podium, "Front").texture, logo);
    // The smallest z is tested, so the whole panel lies toward the audience and not just its front
    // face.
    EXPECT_GT(bounds(part(*podium, "Front")).min.z, 0.2f) << "on the side toward the audience";
    // The speaker's place is behind everything the podium draws.
    EXPECT_LT(part(*podium, "Stand").transform().position().z, all.min.z);
    part(*podium, "Microphone");
}

TEST_F(FurnitureTest, FlagFliesAtThePoleTopInPartyColoursOrAPicture) {
    // Height and width keep their defaults. The checks below read them from the look, so they
    // follow if the defaults change.
    models::FlagLook look{.primary = {0.9f, 0.1f, 0.1f}, .secondary = Color::white(), .texture = nullptr};
    GameObject* flag = models::buildFlag(nullptr, look);
    const models::Bounds pole = bounds(part(*flag, "Pole"));
    EXPECT_NEAR(pole.min.y, 0.0f, 0.01f);
    // The finial adds 0.1 to the pole, while the cloth starts 0.06 below the pole's nominal
    // height.
    EXPECT_NEAR(pole.max.y, look.poleHeight + 0.1f, 0.01f) << "with its finial";
    const models::Bounds cloth = ownBounds(part(*flag, "Cloth"));
    EXPECT_NEAR(cloth.max.y, look.poleHeight - 0.06f, 0.01f);
    EXPECT_NEAR(cloth.size().x, look.clothWidth, 0.05f);
    EXPECT_GT(cloth.min.x, 0.0f) << "out from the pole";
    EXPECT_EQ(material(*flag, "Cloth").color, look.primary);
    EXPECT_EQ(material(*flag, "Cloth/Stripe").color, look.secondary);

    look.texture = engine::Texture::solid(Color::white());
    // Repaints the flag that already exists. The cloth turns white because the colour tints the
    // texture, and red would stain the picture.
    models::paintFlag(*flag, look);
    EXPECT_EQ(material(*flag, "Cloth").texture, look.texture);
    EXPECT_EQ(material(*flag, "Cloth").color, Color::white()) << "the picture as drawn";
    // The stripe is only switched off, so it can still be found by its path.
    EXPECT_FALSE(part(*flag, "Cloth/Stripe").activeSelf());
}

}  // namespace
