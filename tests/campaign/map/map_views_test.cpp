/*
 * Checks the colour a city gets in the survey, buildings, events and rival views, the info table
 * filled along the way, and which map menu entries show. A test first changes the running game
 * through CurrentGame, then asks MapViews for a tint, which reads that same state. Expected
 * colours come from the game's party data, so a repainted party does not break them. The menu test
 * needs no such setup: it hands Map::needsMet parsed entries and a tag list.
 */
#include "campaign/map/map_views.h"

#include <gtest/gtest.h>

#include "campaign/map/map.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

class MapViewsTest : public CampaignTest {};

// Compares red, green and blue within 1e-4, because the scaled colours are float products; alpha
// is left out.
void expectColour(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
}

TEST_F(MapViewsTest, TheSurveyViewDimsEveryCityNationallyAndBrightensTheSelectedOne) {
    const engine::Color champ = MapViews::getChamp("ADANA", true)["color"].color();
    expectColour(*MapViews::tint(MapView::Survey, "ADANA", "", nullptr), MapViews::scaled(champ, 0.8f));
    expectColour(*MapViews::tint(MapView::Survey, "ADANA", "ADANA", nullptr), MapViews::scaled(champ, 1.3f));
    expectColour(*MapViews::tint(MapView::Survey, "ADANA", "VAN", nullptr), MapViews::scaled(champ, 0.8f));
    // The rivals view has no tint from this call, so a caller must test the result before
    // dereferencing it.
    EXPECT_FALSE(MapViews::tint(MapView::Rivals, "ADANA", "", nullptr));
}

TEST_F(MapViewsTest, BuildingsAndEventsTintByOfficeLevelAndEventCountAndFillTheInfoTable) {
    const engine::Color party = CurrentGame::partyColor();
    // A new game has an office of level 0 and one visit in Ankara, nothing in Van.
    InfoTable buildings;
    expectColour(*MapViews::tint(MapView::Buildings, "ANKARA", "", &buildings), MapViews::scaled(party, 0.625f));
    expectColour(*MapViews::tint(MapView::Buildings, "VAN", "", &buildings), MapViews::kGrey);
    // Both calls above wrote to the same table, so a single line means Van, with no building,
    // added none. The stored level counts from 0 and is shown from 1.
    ASSERT_EQ(buildings.lines().size(), 1u);
    EXPECT_EQ(buildings.lines()[0].first, Lang::text("CITY_ITEM_OFFICE") + " " + Lang::text("LEVEL") + " 1");

    for (const char* event : {"meeting", "penalty"}) {
        CurrentGame::setCityEvent("ANKARA", ContentsData::jsonMap()["cityEvents"][event]);
    }
    // Ankara now has four events: its starting visit, two meetings and a penalty. They are grouped
    // by kind, which makes three lines.
    CurrentGame::setCityEvent("ANKARA", ContentsData::jsonMap()["cityEvents"]["meeting"]);
    InfoTable events;
    expectColour(*MapViews::tint(MapView::Events, "ANKARA", "ANKARA", &events), MapViews::scaled(party, 1.0f));
    ASSERT_EQ(events.lines().size(), 3u);
    EXPECT_FLOAT_EQ(events.lines()[1].second, 2.0f);  // two rallies
    // Another city's events count only in the national view.
    CurrentGame::setCityEvent("VAN", ContentsData::jsonMap()["cityEvents"]["meeting"]);
    InfoTable selected;
    MapViews::tint(MapView::Events, "VAN", "ANKARA", &selected);
    EXPECT_TRUE(selected.lines().empty());
}

TEST_F(MapViewsTest, RivalVisitsTintTheRivalsCitiesInItsColour) {
    JsonNode rival = CurrentGame::partyData()["BYP"];
    // The node is a handle into the game's data, so rivalTint sees the visit added through it.
    rival.SetGetField("visit", JsonNode::array()).add("VAN");
    expectColour(MapViews::rivalTint("VAN", "BYP"), rival["color"].color());
    expectColour(MapViews::rivalTint("ADANA", "BYP"), MapViews::kGrey);
    // A party without a visit list gets one, empty.
    expectColour(MapViews::rivalTint("ADANA", "KLP"), MapViews::kGrey);
    EXPECT_TRUE(CurrentGame::partyData()["KLP"]["visit"].isArray());
}

TEST_F(MapViewsTest, TheRivalChampionSkipsThePlayersParty) {
    CurrentGame::AddVotes(100.0f, 100.0f, "ADANA");
    CurrentGame::makeSurvey("ADANA", nullptr);
    // Guards the case itself: unless the player's party leads, the champion and the rival champion
    // could be the same party and skipping would go untested.
    ASSERT_EQ(CurrentGame::getVotes("ADANA", true).keys().front(), CurrentGame::partyShortName());
    const std::string second = CurrentGame::getVotes("ADANA", true).keys()[1];
    EXPECT_EQ(MapViews::getRivalChamp("ADANA", true)["color"].str(), CurrentGame::partyData()[second]["color"].str());
    EXPECT_EQ(MapViews::getChamp("ADANA", true)["color"].str(),
              CurrentGame::partyData()[CurrentGame::partyShortName()]["color"].str());
}

TEST_F(MapViewsTest, MenuNeedsMatchAllTagsAndOnlyListsOfTexts) {
    const std::vector<std::string> farCity{"city", "far", "noOffice"};
    struct Case {
        const char* entry;
        bool shown;
    };
    // A missing or empty list asks for nothing, so the entry shows. A bare "city" is refused
    // although the tag is present, and so is a list with a number in it, even when its text
    // matches.
    const Case cases[] = {
        {R"({"needs": ["city", "far", "noOffice"]})", true},
        {R"({"needs": ["city", "here"]})", false},
        {R"({"needs": []})", true},
        {R"({})", true},
        {R"({"needs": "city"})", false},
        {R"({"needs": ["city", 3]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Map::needsMet(JsonNode::parse(c.entry).document.value(), farCity), c.shown);
    }
}

}  // namespace
}  // namespace vorn::test
