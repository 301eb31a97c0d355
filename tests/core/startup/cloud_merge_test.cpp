// The merge of the cloud variables with the local store at start-up.
#include <gtest/gtest.h>

#include "base/cloud_save.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/permanent.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

using vorn::CloudSave;
using vorn::Encryption;
using vorn::SecuredPlayerPrefs;
using vorn::VornRules;

// Starts each test from a new install with a closed backend address, so the local store and the
// cloud variables are the only two sides that matter.
class CloudMerge : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        newInstall(kClosedBaseUrl);
        rules = VornRules::instance();
    }
    VornRules* rules = nullptr;
};

TEST_F(CloudMerge, ValidityTellsGamesAndProfilesFromEverythingElse) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A game needs all three names and no gold; a profile needs gold and no leader name. A
    // document with marks of both kinds is neither, and an empty object or an array is never
    // valid.
    const Case cases[] = {
        {R"({"leaderName": "a", "partyName": "b", "partyShortName": "c"})", true},
        {R"({"leaderName": "a", "partyName": "b", "partyShortName": "c", "gold": "5"})", false},
        {R"({"leaderName": "a", "partyName": "b"})", false},
        {R"({"gold": "5"})", true},
        {R"({"gold": "5", "leaderName": "a"})", false},
        {R"({})", false},
        {R"([1, 2])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = vorn::JsonNode::parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(rules->validateGameData(*parsed.document), c.valid);
    }
}

// One starting state of a slot on both sides, and what the merge must leave on each.
struct SlotCase {
    const char* name;
    std::string local;  // "" = never stored
    std::string cloud;  // the cloud variable as it stands
    std::string expectedLocal;
    std::string expectedCloudText;  // decrypted; "" = the variable is empty
};

TEST_F(CloudMerge, ASaveSlotFollowsTheValidCopyAndIsClearedWhenNeitherIs) {
    // A valid cloud copy wins whatever the age of the local one, and a valid local copy wins over
    // anything invalid. In the last row neither {"x": 1} nor {"y": 2} is a game, so the variable
    // is emptied while the local text stays as it was.
    const std::vector<SlotCase> cases = {
        {"a valid cloud game wins over a newer local one", gameText("Local newer"), Encryption::Encrypt(gameText("Cloud")),
         gameText("Cloud"), gameText("Cloud")},
        {"a valid local game is uploaded to an empty variable", gameText("Local"), "", gameText("Local"), gameText("Local")},
        {"a foreign cloud text loses to a valid local game", gameText("Local"), "not an envelope", gameText("Local"),
         gameText("Local")},
        {"invalid on both sides clears the variable", R"({"x": 1})", Encryption::Encrypt(R"({"y": 2})"), R"({"x": 1})",
         ""},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        SecuredPlayerPrefs::SetString("save_slot_1", c.local);
        CloudSave::setString("cloud_save_slot_1", c.cloud);
        // The cloud text is passed in as well as stored, because the merge judges its argument and
        // writes its result to the variable.
        rules->syncFromCloud("save_slot_1", c.cloud);
        EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_1"), c.expectedLocal);
        EXPECT_EQ(Encryption::Decrypt(CloudSave::getString("cloud_save_slot_1")), c.expectedCloudText);
    }
}

TEST_F(CloudMerge, ACopyOfTheOtherKindIsSkippedAndTheLocalOneStands) {
    // The second row builds on the first: the variable still holds the uploaded "Local" game, so
    // finding it empty afterwards means that the merge cleared it.
    const std::vector<SlotCase> cases = {
        {"a profile in a game slot", gameText("Local"), Encryption::Encrypt(profileText("70")), gameText("Local"),
         gameText("Local")},
        {"a profile in a game slot, nothing valid here", "", Encryption::Encrypt(profileText("70")), "", ""},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        if (c.local.empty()) {
            // A key that was never stored differs from one holding an empty text, so the key is
            // deleted here.
            SecuredPlayerPrefs::DeleteKey("save_slot_2");
        } else {
            SecuredPlayerPrefs::SetString("save_slot_2", c.local);
        }
        rules->syncFromCloud("save_slot_2", c.cloud);
        EXPECT_EQ(SecuredPlayerPrefs::HasKey("save_slot_2") ? SecuredPlayerPrefs::GetString("save_slot_2") : "",
                  c.expectedLocal);
        EXPECT_EQ(Encryption::Decrypt(CloudSave::getString("cloud_save_slot_2")), c.expectedCloudText);
        EXPECT_TRUE(log.contains("cloud_save_slot_2 holds a permanent profile"));
    }

    SecuredPlayerPrefs::SetString("Permanent", profileText("10"));
    // The same rule the other way round: a game offered for the profile is skipped, and the local
    // profile goes up instead.
    rules->syncFromCloud("Permanent", Encryption::Encrypt(gameText("Cloud")));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("Permanent"), profileText("10"));
    // The profile's variable is named cloud_pemanent, while a slot's variable is its key with
    // "cloud_" in front.
    EXPECT_EQ(Encryption::Decrypt(CloudSave::getString("cloud_pemanent")), profileText("10"));
}

TEST_F(CloudMerge, ACloudSlotHoldingAProfileIsNotLoadedAsTheGame) {
    VornRules::cloudDataInit = true;
    vorn::ContentsData::setJson(*vorn::JsonNode::parse(R"({"commonParams": {"maxSaveSlot": 5}})").document);
    SecuredPlayerPrefs::SetString("Permanent", profileText("10"));
    vorn::CurrentGame::setGameIdDB(0);
    SecuredPlayerPrefs::SetString("save_slot_0", gameText("Mine"));
    // Reading the name makes "Mine" the active game before the merge, so the later checks show
    // whether it was replaced.
    ASSERT_EQ(vorn::CurrentGame::leaderName(), "Mine");
    CloudSave::setString("cloud_save_slot_0", Encryption::Encrypt(profileText("70")));

    rules->loadDataFromCloud();
    EXPECT_EQ(vorn::CurrentGame::leaderName(), "Mine");
    // Gold is a profile's field; finding it here would mean that the profile had been loaded as
    // the game.
    EXPECT_FALSE(vorn::CurrentGame::json().HasField("gold"));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_0"), gameText("Mine"));
    // The profile inside the slot's variable holds 70, so 10 shows that it did not reach the real
    // profile either.
    EXPECT_EQ(vorn::Permanent::json()["gold"].str(), "10");
}

TEST_F(CloudMerge, AnInvalidProfileOnBothSidesUploadsTheCurrentProfile) {
    rules->syncFromCloud("Permanent", "");
    // With nothing valid on either side, the profile in memory is what gets uploaded.
    EXPECT_EQ(Encryption::Decrypt(CloudSave::getString("cloud_pemanent")), vorn::Permanent::json().dump());
    // Gold is the field by which a profile is recognised, so the uploaded text can pass the
    // validity check at a later merge.
    EXPECT_TRUE(vorn::Permanent::json().HasField("gold"));
}

TEST_F(CloudMerge, AnUnreadableLocalCopyIsKeptAsideAndNeverUploaded) {
    auto& store = engine::PrefsStore::current();
    const std::string damaged = "Zm9v###damaged";
    // Written straight to the store under the stored key, so that the damaged text lies there
    // exactly as given.
    store.setString(SecuredPlayerPrefs::storedKey("Permanent"), damaged);
    // Without this a value cached earlier could be returned and the damage would go unnoticed.
    SecuredPlayerPrefs::resetCaches();
    vorn::Permanent::clearAll();
    rules->syncFromCloud("Permanent", "");
    // Unlike a missing profile, an unreadable one must not lead to an upload: fresh default values
    // would then take the place of the player's progress in the cloud.
    EXPECT_EQ(CloudSave::getString("cloud_pemanent"), "");  // the stand-in stays local
    EXPECT_EQ(store.getString(SecuredPlayerPrefs::storedKey("Permanent")), damaged);

    // A sound cloud copy replaces an unreadable slot, which is kept aside first.
    store.setString(SecuredPlayerPrefs::storedKey("save_slot_1"), damaged);
    SecuredPlayerPrefs::resetCaches();
    rules->syncFromCloud("save_slot_1", Encryption::Encrypt(gameText("Cloud")));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_1"), gameText("Cloud"));
    // The copy under the "_damaged" key is the raw text, which is why it is read with storedValue
    // and not decrypted.
    EXPECT_EQ(SecuredPlayerPrefs::storedValue("save_slot_1_damaged"), damaged);
}

TEST_F(CloudMerge, AllSixVariablesMergeAndTheActiveGameIsReadAgain) {
    VornRules::cloudDataInit = true;
    // Five slots and the profile make the six variables of the merge.
    vorn::ContentsData::setJson(*vorn::JsonNode::parse(R"({"commonParams": {"maxSaveSlot": 5}})").document);
    SecuredPlayerPrefs::SetString("Permanent", profileText("10"));
    vorn::CurrentGame::setGameIdDB(0);
    SecuredPlayerPrefs::SetString("save_slot_0", gameText("Old"));
    // Loads "Old" into memory first; "New" can then appear only if the merge makes the active game
    // read its slot again.
    ASSERT_EQ(vorn::CurrentGame::leaderName(), "Old");
    CloudSave::setString("cloud_pemanent", Encryption::Encrypt(profileText("70")));
    CloudSave::setString("cloud_save_slot_0", Encryption::Encrypt(gameText("New")));

    rules->loadDataFromCloud();
    EXPECT_EQ(vorn::CurrentGame::leaderName(), "New");
    EXPECT_EQ(vorn::Permanent::json()["gold"].str(), "70");
    // Slots never stored stay absent, so they still count as free.
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("save_slot_3"));
    // Slot 0 is taken and slots 1 to 4 are free, so 1 is the lowest free slot and not a count,
    // which would be 4.
    EXPECT_EQ(vorn::CurrentGame::getEmptyInternalSaveSlots(), 1);
    EXPECT_EQ(CloudSave::getString("cloud_save_slot_3"), "");
}

TEST_F(CloudMerge, NothingMergesWhenTheCloudLoadFailed) {
    // The cloud holds a valid game that would win a merge, so the local one survives only because
    // this flag stops it.
    VornRules::cloudDataInit = false;
    SecuredPlayerPrefs::SetString("save_slot_0", gameText("Local"));
    CloudSave::setString("cloud_save_slot_0", Encryption::Encrypt(gameText("Cloud")));
    rules->loadDataFromCloud();
    EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_0"), gameText("Local"));
}

}  // namespace
}  // namespace startup_test
