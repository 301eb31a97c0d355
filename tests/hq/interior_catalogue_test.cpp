#include <gtest/gtest.h>

#include "hq/rooms/interior_catalogue.h"
#include "state/contents_data.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

JsonNode entry(const char* var, bool placed = true) {
    JsonNode e = JsonNode::object();
    e["var"] = var;
    if (placed) e["px"] = 0.5f;
    return e;
}

JsonNode roomWith(std::initializer_list<JsonNode> pictures) {
    JsonNode room = JsonNode::object();
    JsonNode wall = JsonNode::array();
    for (const JsonNode& p : pictures) wall.add(p);
    room["interiors"]["tablolar"] = wall;
    return room;
}

using InteriorCatalogueTest = GameTest;

TEST_F(InteriorCatalogueTest, FindsAnItemWithItsCategoryInAnyRoomsCatalogue) {
    const auto found = InteriorCatalogue::find("tablo_landscape_2");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->category["slot"].str(), "tablolar");
    EXPECT_TRUE(InteriorCatalogue::isMultiple(found->category));
    EXPECT_EQ(InteriorCatalogue::find("anket.plant.palm")->category["slot"].str(), "plant");
    EXPECT_FALSE(InteriorCatalogue::find("anket.plant.cactus"));
}

TEST_F(InteriorCatalogueTest, AMultipleSlotGrowsASingleSlotIsReplaced) {
    JsonNode room = JsonNode::object();
    const auto desk = InteriorCatalogue::find("anket.desk.modern");
    Furnishing::add(room, desk->category, desk->item);
    Furnishing::add(room, desk->category, InteriorCatalogue::find("anket.desk.walnut")->item);
    EXPECT_EQ(room["interiors"]["desk"]["var"].str(), "anket.desk.walnut");

    const auto picture = InteriorCatalogue::find("tablo_landscape_1");
    Furnishing::add(room, picture->category, picture->item);
    Furnishing::add(room, picture->category, picture->item);
    EXPECT_EQ(room["interiors"]["tablolar"].count(), 2);
    EXPECT_EQ(Furnishing::remove(room, "tablolar", "tablo_landscape_1"), Furnishing::Removal::removed);
    EXPECT_EQ(room["interiors"]["tablolar"].count(), 1);
    EXPECT_EQ(Furnishing::remove(room, "tablolar", "tablo_landscape_2"), Furnishing::Removal::missing);
}

TEST_F(InteriorCatalogueTest, OneOfTwoFoundersMayGoTheLastMayNot) {
    JsonNode room = roomWith({entry("tablo_tamorak_1"), entry("tablo_landscape_1"), entry("tablo_tamorak_2")});
    EXPECT_FALSE(Furnishing::needTamorak("tablo_landscape_1", room["interiors"]["tablolar"]));
    EXPECT_EQ(Furnishing::remove(room, "tablolar", "tablo_tamorak_1"), Furnishing::Removal::removed);
    EXPECT_EQ(Furnishing::remove(room, "tablolar", "tablo_tamorak_2"), Furnishing::Removal::refused);
    EXPECT_EQ(Furnishing::remove(room, "tablolar", "tablo_landscape_1"), Furnishing::Removal::removed);
    ASSERT_EQ(room["interiors"]["tablolar"].count(), 1);
    EXPECT_EQ(room["interiors"]["tablolar"][0]["var"].str(), "tablo_tamorak_2");
}

TEST_F(InteriorCatalogueTest, LeavingTheFurnitureModeTidiesThePortraitWall) {
    const std::string founder = ContentsData::json()["defaults"]["tabloTamorak"]["var"].str();
    struct Case {
        const char* name;
        JsonNode room;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"an unplaced picture goes", roomWith({entry("tablo_tamorak_2"), entry("tablo_landscape_2", false)}),
         {"tablo_tamorak_2"}},
        {"an empty wall gets the founder", roomWith({}), {founder}},
        {"only unplaced pictures: the founder", roomWith({entry("tablo_landscape_2", false)}), {founder}},
        // Picture names hold no dotted parts to build a founder's name from: the content's own is used.
        {"no founder: the first picture becomes one", roomWith({entry("tablo_landscape_1"), entry("tablo_landscape_2")}),
         {founder, "tablo_landscape_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Furnishing::tidyPortraits(c.room);
        const JsonNode wall = c.room["interiors"]["tablolar"];
        ASSERT_EQ(wall.count(), static_cast<int>(c.after.size()));
        for (int i = 0; i < wall.count(); ++i) EXPECT_EQ(wall[i]["var"].str(), c.after[static_cast<size_t>(i)]);
        EXPECT_TRUE(InteriorCatalogue::find(wall[0]["var"].str()));
    }
}

}  // namespace
}  // namespace vorn::test
