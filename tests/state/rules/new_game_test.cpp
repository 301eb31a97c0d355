/*
 * Checks how a new game picks its party and its save slot. The party lookup is tested on its own
 * first; then a start with one slot taken is followed through the current game, the calendar and
 * the stored slot, and a start with no free slot must return nothing and change nothing. Titles,
 * names and day counts are read from the contents document, so they follow edits to it, while the
 * tags are fixed here.
 */
#include "state/new_game.h"

#include <gtest/gtest.h>

#include "base/secured_player_prefs.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

using NewGameTest = GameTest;

TEST_F(NewGameTest, PartyIsTheNamedOneOrTheContentsFirstAndNeverAnUnknownTag) {
    EXPECT_EQ(NewGame::partyFor(""), ContentsData::parties().keys().front());
    EXPECT_EQ(NewGame::partyFor("KLP"), "KLP");
    EXPECT_EQ(NewGame::partyFor("NOPE"), std::nullopt);
    EXPECT_EQ(NewGame::partyFor("klp"), std::nullopt) << "tags are exact";
}

TEST_F(NewGameTest, StartsWithThePartysFirstRealLeaderInTheLowestFreeSlotAndSavesIt) {
    // Slot 0 is filled before the start, so the lowest free slot is 1 and the start must return 1.
    SecuredPlayerPrefs::SetString("save_slot_0", R"({"leaderName":"kept"})");
    const auto slot = NewGame::start("AUP");
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(CurrentGame::gameIdDB(), 1);
    EXPECT_EQ(CurrentGame::partyShortName(), "AUP");
    EXPECT_EQ(CurrentGame::partyName(), ContentsData::parties()["AUP"]["title"].str());
    EXPECT_EQ(CurrentGame::leaderTag(), "nevra");
    EXPECT_EQ(CurrentGame::leaderName(), ContentsData::leaders()["nevra"]["name"].str());
    EXPECT_EQ(Calendar::daysLeft(), ContentsData::commonParams()["totalDays"].i());
    EXPECT_TRUE(CurrentGame::json()["scoresData"].HasField("startVotes"));
    // Saved: a new run reads the same game from its slot; the other slot is untouched.
    SecuredPlayerPrefs::resetCaches();
    // The game in memory is dropped along with the prefs caches; otherwise the leader name below
    // could come from memory and would prove nothing about the save.
    CurrentGame::clearAll();
    CurrentGame::setGameIdDB(1);
    EXPECT_EQ(CurrentGame::leaderName(), ContentsData::leaders()["nevra"]["name"].str());
    EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_0"), R"({"leaderName":"kept"})");
}

TEST_F(NewGameTest, WithEverySlotTakenNothingIsOverwritten) {
    const int slots = ContentsData::commonParams()["maxSaveSlot"].i();
    ASSERT_GT(slots, 0);
    for (int n = 0; n < slots; ++n) SecuredPlayerPrefs::SetString("save_slot_" + std::to_string(n), "{}");
    // A slot is selected beforehand so that the check after the failed start can show that the old
    // selection survives it.
    CurrentGame::setGameIdDB(2);
    EXPECT_EQ(NewGame::start("KLP"), std::nullopt);
    EXPECT_EQ(CurrentGame::gameIdDB(), 2);
    for (int n = 0; n < slots; ++n) EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_" + std::to_string(n)), "{}");
}

}  // namespace
}  // namespace vorn::test
