// Two cases meant to run in this order in one process (ctest runs them so, see the
// CMakeLists): the first leaves class-wide state of every layer behind, the second must
// find none of it.
#include <algorithm>
#include <string>
#include <vector>

#include "base/cloud_save.h"
#include "base/dev_switches.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/analytics_utils.h"
#include "core/db_manager.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/settings.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"
#include "state/score_utils.h"
#include "state/stocks.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

using ResetBetweenCases = GameTest;

// What the first case leaves behind, kept outside every class so the second can tell.
int presenterCalls = 0;
int storeOpened = 0;
std::string defaultKey;
std::string sealedWithDefaultKey;

TEST_F(ResetBetweenCases, AFirstCaseLeavesClassWideStateBehind) {
    newGame("KLP");
    Permanent::json()["gold"] = "999";
    ContentsData::json()["commonParams"]["totalDays"] = 3;
    Lang::setJson(JsonNode::object());
    SecuredPlayerPrefs::SetStringDict("left", "behind");
    CloudSave::setString("cloud_save_slot_4", "left behind");
    CloudSave::setDataInit(false);
    DevSwitches::alwaysReloadContents = true;
    ScoreUtils::setScoreTotal(1234.0f);
    ElectionDay::state() = ElectionStates::BALCONY;
    GameMessages::setPresenter({[](const std::string&, const std::vector<std::string>&, const std::string&, bool,
                                   GameMessages::Closed) { ++presenterCalls; },
                                {}, {}});
    Stocks::setStoreOpener([](int, bool) { ++storeOpened; });
    RuleHooks::install({});
    VornRules::isInitialized = true;
    VornRules::cloudInit = true;
    AnalyticsUtils::isReady = true;
    DBManager::setBaseUrl("http://127.0.0.1:9/");
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaCarrierDataNetwork);
    engine::Settings::setCurrent(engine::Settings::fromText(R"({"backend": {"baseUrl": "http://x/"}})", "test"));
    defaultKey = Encryption::prm_key;
    // The envelope has a fixed IV, so the same text sealed under the same key is the same text.
    sealedWithDefaultKey = Encryption::Encrypt("plain");
    std::string key, iv;
    Encryption::GenerateKeyIV(key, iv);
    ASSERT_TRUE(Encryption::configure(key, iv));
    ASSERT_NE(Encryption::Encrypt("plain"), sealedWithDefaultKey);
    engine::GameObject::create("Survivor")->dontDestroyOnLoad();
    engine::SceneRegistry::add("LeftBehind", [] {});

    ASSERT_EQ(CurrentGame::partyShortName(), "KLP");
    ASSERT_EQ(CurrentGame::gameIdDB(), 0);
}

TEST_F(ResetBetweenCases, TheNextCaseFindsAFreshProcess) {
    // The world and the engine's services.
    EXPECT_EQ(engine::GameObject::find("Survivor"), nullptr);
    EXPECT_FALSE(engine::SceneRegistry::has("LeftBehind"));
    EXPECT_EQ(engine::Settings::current().getString("backend.baseUrl"), "");
    EXPECT_EQ(engine::AppServices::current().reachability(), engine::Reachability::NotReachable);  // as the fixture sets
    // The store and the documents.
    EXPECT_EQ(CurrentGame::gameIdDB(), -1);
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("save_slot_0"));
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("left"));
    EXPECT_EQ(CurrentGame::partyShortName(), "");
    EXPECT_EQ(Permanent::json()["gold"].str(), std::to_string(ContentsData::commonParams()["startGold"].i()));
    EXPECT_NE(ContentsData::commonParams()["totalDays"].i(), 3);
    EXPECT_GT(Lang::version(), 0);
    EXPECT_EQ(CloudSave::getString("cloud_save_slot_4"), "");
    EXPECT_TRUE(CloudSave::dataInit());  // as the fixture sets
    EXPECT_FALSE(DevSwitches::alwaysReloadContents);
    EXPECT_EQ(ScoreUtils::scoreTotal(), 0.0f);
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);
    // Hooks the first case installed are gone; what the fixture installs is back.
    GameMessages::show("KEY", {});
    Stocks::openStore(0, true);
    EXPECT_EQ(presenterCalls, 0);
    EXPECT_EQ(storeOpened, 0);
    // Start-up and the backend client.
    EXPECT_FALSE(VornRules::isInitialized);
    EXPECT_FALSE(VornRules::cloudInit);
    EXPECT_FALSE(AnalyticsUtils::isReady);
    EXPECT_EQ(DBManager::baseUrl(), "");
    // The deployment's default cipher again.
    if (!defaultKey.empty()) EXPECT_EQ(Encryption::prm_key, defaultKey);
    if (!sealedWithDefaultKey.empty()) EXPECT_EQ(Encryption::Encrypt("plain"), sealedWithDefaultKey);
}

// A holder defined in a header registers from every file that includes it unless its
// registration is one inline variable; each must appear once.
TEST(ResetRegistryHolders, EveryHolderIsRegisteredOnce) {
    std::vector<std::string> holders = engine::ResetRegistry::holders();
    std::sort(holders.begin(), holders.end());
    EXPECT_EQ(std::adjacent_find(holders.begin(), holders.end()), holders.end());
    for (const char* holder : {"CloudSave", "GameMessages", "ElectionDay", "CurrentGame", "Permanent", "VornRules"}) {
        EXPECT_TRUE(std::binary_search(holders.begin(), holders.end(), holder)) << holder;
    }
}

}  // namespace
}  // namespace vorn::test
