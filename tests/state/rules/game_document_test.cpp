/*
 * Tests the saved documents of the game: the running game, its save slots and the player's
 * profile. Values are filled in from the content when first read and then stay in the document.
 * Saving encrypts the profile and the active slot into the local store and passes them to the
 * cloud, and the tests imitate a new run by clearing the caches and the documents before reading
 * again. Much of the rest deals with stored text that cannot be read, which must survive later
 * saves, and with the rules for parties, leaders, staff and ownership that read these documents.
 */
#include <gtest/gtest.h>

#include "base/cloud_save.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/permanent.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

class GameDocumentTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Replaces the message dialog by one that records what would be shown. Only the first
        // argument is kept, and only when there is one, so shownArgs can be shorter than shown.
        GameMessages::setPresenter({[this](const std::string& key, const std::vector<std::string>& args,
                                           const std::string& title, bool, GameMessages::Closed) {
                                        shown.push_back(key);
                                        if (!args.empty()) shownArgs.push_back(args[0]);
                                        titles.push_back(title);
                                    },
                                    nullptr});
    }
    // Stores through the encrypting layer, so even broken JSON gets a sound envelope; the damage
    // then shows up when the text is parsed, not when it is decrypted.
    static void storeSlot(int slot, const std::string& text) { SecuredPlayerPrefs::SetString(CurrentGame::slotKey(slot), text); }
    // Reads the encrypted text straight from the store, past the cache and the decryption, so that
    // tests can compare exactly what was written.
    static std::string storedSlotEnvelope(int slot) {
        return engine::PrefsStore::current().getString(SecuredPlayerPrefs::storedKey(CurrentGame::slotKey(slot)));
    }

    std::vector<std::string> shown;
    std::vector<std::string> shownArgs;
    std::vector<std::string> titles;
};

TEST_F(GameDocumentTest, FreshDocumentReadsItsDefaultsAndKeepsThem) {
    EXPECT_EQ(CurrentGame::gameIdDB(), -1);
    EXPECT_FALSE(CurrentGame::canContinueGame());
    EXPECT_EQ(CurrentGame::leaderTag(), "male");
    EXPECT_EQ(CurrentGame::city(), "ANKARA");
    EXPECT_EQ(CurrentGame::budget(), commonParams()["startBudget"].i());
    EXPECT_EQ(CurrentGame::json()["budget"].str(), std::to_string(commonParams()["startBudget"].i()));
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 0);
    // The getter above has written its default into the document; reading is what creates the
    // field.
    EXPECT_TRUE(CurrentGame::json().HasField("miniGamesPlayedThisDay"));
    EXPECT_EQ(CurrentGame::HQ()["floors"].count(), ContentsData::json()["defaults"]["HQ"]["floors"].count());
    // The game holds its own copy of the default floors. Removing one here must leave the content
    // with one floor more than the game.
    CurrentGame::HQ()["floors"].removeAt(0);
    EXPECT_EQ(ContentsData::json()["defaults"]["HQ"]["floors"].count(), CurrentGame::HQ()["floors"].count() + 1);
    // A value of -1 stands for no choice made, which is why hasPolitics is false although the
    // field exists.
    EXPECT_EQ(CurrentGame::politics()["ideology"]["2"].i(), -1);
    EXPECT_FALSE(CurrentGame::hasPolitics());
}

TEST_F(GameDocumentTest, RulerIsDecidedOnceFromTheFirstRulerParty) {
    newGame(commonParams()["firstRulerParty"].str());
    EXPECT_TRUE(CurrentGame::iAmTheRuler());
    // The first read has stored the answer in the game, so changing the content afterwards does
    // not take the rule away. Only a new game decides again.
    commonParams()["firstRulerParty"] = "AUP";
    EXPECT_TRUE(CurrentGame::iAmTheRuler());
    newGame("KLP");
    EXPECT_FALSE(CurrentGame::iAmTheRuler());
}

TEST_F(GameDocumentTest, EmptySlotIsTheLowestFreeOneAndNeverOneThatCannotBeSaved) {
    storeSlot(0, "{}");
    storeSlot(2, "{}");
    // Slots 0 and 2 are taken, which leaves the gap at 1 as the lowest free one.
    EXPECT_EQ(CurrentGame::getEmptyInternalSaveSlots(), 1);
    for (int slot : {1, 3, 4}) storeSlot(slot, "{}");
    EXPECT_EQ(CurrentGame::getEmptyInternalSaveSlots(), -1);
    // Slots 0 to 4 are full. Raising the limit in the content to 8 must not offer slot 5, because
    // the answer is bounded by the slots that can really be saved.
    commonParams()["maxSaveSlot"] = 8;
    EXPECT_EQ(CurrentGame::getEmptyInternalSaveSlots(), -1);
}

TEST_F(GameDocumentTest, SavingWritesProfileAndSlotToStoreAndCloud) {
    newGame("KLP", "Kalkan");
    CurrentGame::setGameIdDB(3);
    Permanent::json()["gold"] = "77";
    const int pushes = CloudSave::pushCount();
    Permanent::saveActiveGameToSlot();
    // Profile and slot go up in a single push, not one each.
    EXPECT_EQ(CloudSave::pushCount(), pushes + 1);
    EXPECT_EQ(Encryption::Decrypt(storedSlotEnvelope(3)), CurrentGame::json().dump());
    // The cloud gets the same encrypted text as the local store, not a second encryption of the
    // document.
    EXPECT_EQ(CloudSave::getString("cloud_save_slot_3"), storedSlotEnvelope(3));
    EXPECT_NE(Encryption::Decrypt(CloudSave::getString("cloud_pemanent")).find("\"77\""), std::string::npos);

    // A new run reads the same game back from the slot.
    SecuredPlayerPrefs::resetCaches();
    CurrentGame::clearAll();
    // clearAll also forgets which slot was active, so the slot is chosen again before the first
    // read loads it.
    CurrentGame::setGameIdDB(3);
    Permanent::clearAll();
    EXPECT_EQ(CurrentGame::partyShortName(), "KLP");
    EXPECT_EQ(CurrentGame::Map().count(), 81);
    EXPECT_EQ(Permanent::json()["gold"].str(), "77");
}

TEST_F(GameDocumentTest, CustomizeScreenSavesTheProfileOnly) {
    newGame("KLP");
    CurrentGame::setGameIdDB(1);
    // On this screen the game is still being set up, so saving must not create a slot for it; the
    // profile is written all the same.
    loadScene("Customize");
    Permanent::saveActiveGameToSlot();
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey(CurrentGame::slotKey(1)));
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey("Permanent"));
}

TEST_F(GameDocumentTest, SlotWithoutCloudLoadStaysOutOfTheCloud) {
    // As long as the cloud's data has not been loaded, a save stays local, so it cannot replace a
    // cloud copy that nobody has looked at yet.
    CloudSave::setDataInit(false);
    newGame("KLP");
    CurrentGame::setGameIdDB(0);
    Permanent::saveActiveGameToSlot();
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey(CurrentGame::slotKey(0)));
    EXPECT_EQ(CloudSave::getString("cloud_save_slot_0"), "");
}

TEST_F(GameDocumentTest, BrokenSlotIsReportedAndNeverOverwritten) {
    // The JSON breaks off after a comma, so decryption succeeds and parsing fails.
    storeSlot(2, "{\"partyShortName\": \"KLP\", ");
    const std::string envelope = storedSlotEnvelope(2);
    CurrentGame::clearAll();
    CurrentGame::setGameIdDB(2);
    // The capture has to exist before activeSlotBroken, since the slot is read, and the error
    // logged, on first use.
    engine::LogCapture log;
    EXPECT_TRUE(CurrentGame::activeSlotBroken());
    EXPECT_TRUE(log.contains("save slot 2"));
    CurrentGame::setLeaderName("someone");
    Permanent::saveActiveGameToSlot();
    EXPECT_EQ(storedSlotEnvelope(2), envelope);
    // Choosing another slot reads that slot, not the stand-in for the broken one.
    storeSlot(4, R"({"leaderName": "kept"})");
    CurrentGame::setGameIdDB(4);
    EXPECT_FALSE(CurrentGame::activeSlotBroken());
    EXPECT_EQ(CurrentGame::leaderName(), "kept");
}

// A stored value that cannot be read: not an envelope at all, or an envelope of broken text.
struct DamagedValue {
    const char* name;
    std::string stored;
};

// The two ways a value can fail: the first does not decrypt, the second decrypts to JSON cut off
// inside a string.
std::vector<DamagedValue> damagedValues() {
    return {{"not an envelope", "Zm9v###damaged"}, {"broken text", Encryption::Encrypt("{\"gold\": \"29")}};
}

TEST_F(GameDocumentTest, DamagedSlotIsKeptAsideAndShownBrokenNotReplaced) {
    for (const auto& damaged : damagedValues()) {
        SCOPED_TRACE(damaged.name);
        shown.clear();
        shownArgs.clear();
        const std::string storedKey = SecuredPlayerPrefs::storedKey(CurrentGame::slotKey(2));
        // Written straight to the store, since the encrypting layer would wrap the text in a sound
        // envelope.
        engine::PrefsStore::current().setString(storedKey, damaged.stored);
        // The cache may still hold the value from the previous round, so it is dropped before the
        // damaged text is read.
        SecuredPlayerPrefs::resetCaches();
        CurrentGame::clearAll();
        CurrentGame::setGameIdDB(2);

        EXPECT_TRUE(CurrentGame::activeSlotBroken());
        ASSERT_EQ(shown, std::vector<std::string>{"SAVE_SLOT_UNREADABLE"});
        EXPECT_EQ(shownArgs, std::vector<std::string>{"3"});  // counted from 1 for the player
        CurrentGame::setLeaderName("someone");
        Permanent::saveActiveGameToSlot();
        EXPECT_EQ(storedSlotEnvelope(2), damaged.stored);
        // A copy of the damaged text is kept under a second key, unchanged, besides the original
        // that stays in its place.
        EXPECT_EQ(SecuredPlayerPrefs::storedValue("save_slot_2_damaged"), damaged.stored);
    }
}

TEST_F(GameDocumentTest, DamagedProfileKeepsItsGoldUntilASoundOneArrives) {
    for (const auto& damaged : damagedValues()) {
        SCOPED_TRACE(damaged.name);
        shown.clear();
        const std::string storedKey = SecuredPlayerPrefs::storedKey("Permanent");
        engine::PrefsStore::current().setString(storedKey, damaged.stored);
        SecuredPlayerPrefs::resetCaches();
        Permanent::clearAll();

        EXPECT_TRUE(Permanent::broken());
        Permanent::clearAll();
        EXPECT_TRUE(Permanent::broken());  // read again: still broken, told once
        EXPECT_EQ(shown, std::vector<std::string>{"PROFILE_UNREADABLE"});
        std::move(Permanent::json()["gold"]) = "60";
        Permanent::saveActiveGameToSlot();
        EXPECT_EQ(engine::PrefsStore::current().getString(storedKey), damaged.stored);
        EXPECT_EQ(CloudSave::getString("cloud_pemanent"), "");
        EXPECT_EQ(SecuredPlayerPrefs::storedValue("Permanent_damaged"), damaged.stored);

        // The cloud's or the backend's copy replaces the stand-in, and saving resumes.
        Permanent::setJson(*JsonNode::parse(R"({"gold": "2977"})").document);
        EXPECT_FALSE(Permanent::broken());
        Permanent::saveActiveGameToSlot();
        SecuredPlayerPrefs::resetCaches();
        Permanent::clearAll();
        EXPECT_EQ(Permanent::json()["gold"].str(), "2977");
        // The next round expects an empty cloud copy after its blocked save, so the one just
        // written is removed.
        CloudSave::setString("cloud_pemanent", "");
    }
}

TEST_F(GameDocumentTest, SelfMadePartyIsListedOnceWithItsColours) {
    CurrentGame::setJson(JsonNode::object());
    // Name and colours are set before Map() is called, because the party is entered into the
    // game's lists with the values it has then.
    CurrentGame::setPartyShortName("YOL");
    CurrentGame::setPartyName("Yeni Ortak Parti");
    CurrentGame::setPartySlotData("colorBgr", 3);
    CurrentGame::setPartySlotData("colorLogo", 5);
    CurrentGame::Map();
    const JsonNode data = CurrentGame::partyData();
    // The five parties of the content plus the player's own, which is added once however often the
    // data is read.
    EXPECT_EQ(data.count(), 6);
    EXPECT_EQ(data["YOL"]["title"].str(), "Yeni Ortak Parti");
    // The slot holds an index into the colour list of the content: 3 for the background and 5 for
    // the logo.
    EXPECT_EQ(data["YOL"]["color"].str(), ContentsData::json()["custom-party-colors"][3].str());
    EXPECT_EQ(data["YOL"]["color2"].str(), ContentsData::json()["custom-party-colors"][5].str());
    EXPECT_EQ(CurrentGame::parties()["votes"].count(), 6);
    EXPECT_TRUE(CurrentGame::parties()["survey"].HasField("YOL"));
    EXPECT_FLOAT_EQ(CurrentGame::Map()["ADANA"]["votes"]["YOL"].n(), 0.0f);
    EXPECT_TRUE(CurrentGame::isCustomParty());

    newGame("AUP");
    EXPECT_EQ(CurrentGame::partyData().count(), 5);
    EXPECT_FALSE(CurrentGame::isCustomParty());
}

// The program builds its first screen before start-up has brought the content; a colour the
// content does give and cannot be read is still told.
TEST_F(GameDocumentTest, PartyColoursAreWhiteAndQuietBeforeTheContentAndToldWhenItHasABadOne) {
    // Keeps hold of the loaded content, so it can be put back after the part that runs without
    // any.
    const JsonNode shipped = ContentsData::json();
    ContentsData::setJson(JsonNode::object());
    CurrentGame::setJson(JsonNode::object());
    {
        engine::LogCapture log;
        EXPECT_EQ(CurrentGame::partyColor(), engine::Color::white());
        EXPECT_EQ(CurrentGame::partyColor2(), engine::Color::white());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        // Reading a colour too early must not store a default: a slot filled now would stay and
        // hide the one the content gives later.
        EXPECT_FALSE(CurrentGame::partySlots().HasField("colorBgr")) << "nothing is chosen for a party that is not there";
    }

    ContentsData::setJson(shipped);
    newGame("AUP");
    ContentsData::json()["parties"]["AUP"]["color"] = "not a colour";
    engine::LogCapture log;
    EXPECT_EQ(CurrentGame::partyColor(), engine::Color::white());
    EXPECT_TRUE(log.contains("not a colour"));
}

TEST_F(GameDocumentTest, PartySlotDefaultsComeFromTheContent) {
    EXPECT_EQ(CurrentGame::getPartySlotData("colorBgr").i(), 6);
    // A slot the content knows nothing about reads as 0 instead of failing.
    EXPECT_EQ(CurrentGame::getPartySlotData("noSuchSlot").i(), 0);
    // The default read through getPartySlotData above is now in the document itself.
    EXPECT_EQ(CurrentGame::partySlots()["colorBgr"].i(), 6);
}

TEST_F(GameDocumentTest, LeaderSlotsFillAndSetByCategoryKind) {
    const JsonNode categories = ContentsData::json()["leaders"]["male"]["classes"][0]["categories"];
    EXPECT_EQ(CurrentGame::getLeaderSlotData("skin")["var"].i(), 0);
    const JsonNode shape = CurrentGame::getLeaderSlotData("shape");
    EXPECT_EQ(shape["height"].i(), 175);
    EXPECT_EQ(shape["weight"].i(), 78);
    // For a category with several values the third argument names the one to set. Height goes from
    // 175 to 190.
    CurrentGame::setLeaderSlotData("shape", categories["shape"], "height", std::vector<LeaderSlotParam>{{"value", 190}});
    EXPECT_EQ(CurrentGame::getLeaderSlotData("shape")["height"].i(), 190);
    // The starting height in the content is still 175, so the slot was filled with a copy.
    EXPECT_EQ(categories["shape"]["items"][0]["v"].i(), 175);
    // A category with a single value takes an empty name here, and the value lands in "var".
    CurrentGame::setLeaderSlotData("skin", categories["skin"], "", std::vector<LeaderSlotParam>{{"value", 4}});
    EXPECT_EQ(CurrentGame::getLeaderSlotData("skin")["var"].i(), 4);
    // The slots are stored under a key with the leader's tag, so male and female leaders do not
    // share theirs.
    EXPECT_TRUE(CurrentGame::json().HasField("leader_slots_male"));
}

TEST_F(GameDocumentTest, ProfileStartsWithGoldFromTheContentOrZero) {
    EXPECT_EQ(Permanent::json()["gold"].str(), std::to_string(commonParams()["startGold"].i()));
    Permanent::clearAll();
    // With no content there is no startGold. The store and the caches are emptied as well, or the
    // profile would come back from there instead of being made anew.
    ContentsData::setJson(JsonNode());
    engine::PrefsStore::current().deleteAll();
    SecuredPlayerPrefs::resetCaches();
    EXPECT_EQ(Permanent::json()["gold"].str(), "0");
}

TEST_F(GameDocumentTest, ThirdElectionUnlocksTheLeaderOnce) {
    // "ferda" of BYP unlocks after 3 elections.
    for (int i = 0; i < 2; ++i) Permanent::addElection("BYP");
    // Two wins are one short of the three needed, so no message has been shown yet.
    EXPECT_TRUE(shown.empty());
    Permanent::addElection("BYP");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "LEADER_UNLOCKED_MESSAGE");
    EXPECT_EQ(titles[0], "CONGRATS");
    EXPECT_TRUE(Permanent::json()["unlocked"]["leader_ferda"].b());
    Permanent::addElection("BYP");
    // The fourth win still counts in the profile, but the leader is already unlocked and the
    // message is not repeated.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Permanent::json()["elections"]["BYP"].i(), 4);
}

TEST_F(GameDocumentTest, RequirementShowsTheFirstFailingEntrysMessage) {
    auto required = JsonNode::parse(R"([{"type": "budget", "message": "A"}, {"type": "room", "param": "hukuk", "message": "NEED_LAW_ROOM"}])");
    ASSERT_TRUE(required);
    // The budget entry passes, so its message A is skipped and the first entry that fails, the
    // missing room, gives the message.
    EXPECT_FALSE(CurrentGame::checkRequirement(*required.document));
    EXPECT_EQ(shown, std::vector<std::string>{"NEED_LAW_ROOM"});
    placeRooms({"hukuk"});
    EXPECT_TRUE(CurrentGame::checkRequirement(*required.document));
    // A null requirement asks for nothing and is met.
    EXPECT_TRUE(CurrentGame::checkRequirement(JsonNode()));
}

TEST_F(GameDocumentTest, EmployeeEffectsCountRoomsAndTypes) {
    placeRooms({"saha", "saha", "halkla", "halkla", "yardimci", "anket"});
    EXPECT_EQ(CurrentGame::getRoomCount("saha"), 2);
    // This is a percentage: 10 means that the other effects are multiplied by 1.1 in the lines
    // below.
    EXPECT_FLOAT_EQ(CurrentGame::employeeMultiplier(), 10.0f);
    // Per type once for the mini-games, per room for the votes.
    EXPECT_FLOAT_EQ(CurrentGame::employeeMiniGameEffect("meeting"), 10.0f * 1.1f / 100.0f + 1.0f);
    EXPECT_FLOAT_EQ(CurrentGame::employeeMiniGameEffect("law"), 1.0f);
    // Here two rooms count twice: 2 times 0.15 times 1.1 is 0.33.
    EXPECT_FLOAT_EQ(CurrentGame::employeeVoteEffect(), 2 * 0.15f * 1.1f);
    // Salaries are paid per room and are not scaled by the multiplier: 10 + 16 + 8 + 5 = 39.
    EXPECT_EQ(CurrentGame::employeeBudget(), 2 * 5 + 2 * 8 + 8 + 5);
    // The multiplier raises a reduction of 20 percent to 22, which leaves 78 percent of the base
    // 10, so 7.8.
    EXPECT_FLOAT_EQ(CurrentGame::surveyVarians(), (100.0f - 20.0f * 1.1f) / 100.0f * 10.0f);
}

TEST_F(GameDocumentTest, OwnershipAndPolitics) {
    auto item = JsonNode::parse(R"({"var": "desk_gold"})");
    EXPECT_FALSE(CurrentGame::isOwned(*item.document));
    CurrentGame::addOwned(*item.document, false);
    EXPECT_TRUE(CurrentGame::isOwned(*item.document));
    // An item marked with "o" in the content is owned from the start, without an entry in the
    // game.
    EXPECT_TRUE(CurrentGame::isOwned(*JsonNode::parse(R"({"o": true})").document));
    // What is bought in a game belongs to that game only; the profile has its own list, filled by
    // addUnlock.
    EXPECT_FALSE(Permanent::isOwned(*item.document));
    Permanent::addUnlock("desk_gold", false);
    EXPECT_TRUE(Permanent::isOwned(*item.document));

    CurrentGame::setPolitics("ideology", 0, 3);
    CurrentGame::setPolitics("countries", 1, "NO");
    EXPECT_TRUE(CurrentGame::hasPolitics());
    // The second argument is looked up among the chosen values, not the positions: 3 was chosen at
    // position 0, and 2 was not chosen anywhere.
    EXPECT_TRUE(CurrentGame::hasPolitics("ideology", 3));
    EXPECT_FALSE(CurrentGame::hasPolitics("ideology", 2));
    EXPECT_TRUE(CurrentGame::hasPolitics("countries", "NO"));
    EXPECT_EQ(CurrentGame::getPolitics("countries", 1).str(), "NO");
}

}  // namespace
}  // namespace vorn::test
