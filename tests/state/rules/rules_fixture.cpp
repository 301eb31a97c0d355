#include "tests/state/rules/rules_fixture.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "base/cloud_save.h"
#include "base/secured_player_prefs.h"
#include "core/rule_hooks_glue.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"
#include "state/vote_index.h"

namespace vorn::test {

namespace {
const char* const kScenes[] = {"HQ", "Map", "Board", "City", "Customize", "Meeting"};
}

JsonNode readContent(std::string_view file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + std::string(file));
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    EXPECT_TRUE(parsed) << file << ": " << parsed.error.message;
    return parsed ? *parsed.document : JsonNode::object();
}

void RulesTest::SetUp() {
    engine::World::reset();
    RuleHooksGlue::install();
    // The full save never reaches out to a backend from a test.
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    for (const char* scene : kScenes) engine::SceneRegistry::add(scene, [] {});
    engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
    SecuredPlayerPrefs::resetCaches();
    CloudSave::clear();
    CloudSave::setDataInit(true);
    ContentsData::setJson(readContent("ContentsData.json"));
    ContentsData::setJsonMap(readContent("Map.json"));
    Lang::setJson(readContent("Lang.json"));
    Lang::setSuffix("en");
    CurrentGame::clearAll();
    Permanent::clearAll();
    ElectionDay::state() = ElectionStates::NONE;
    engine::Random::seed(7);
    loadScene("HQ");
}

void RulesTest::TearDown() {
    CurrentGame::clearAll();
    Permanent::clearAll();
    engine::World::reset();
    RuleHooks::install({});
    for (const char* scene : kScenes) engine::SceneRegistry::remove(scene);
    engine::AppServices::current().setReachabilityOverride(std::nullopt);
}

void RulesTest::newGame(std::string_view party, std::string_view partyName) {
    CurrentGame::clearAll();
    CurrentGame::setJson(JsonNode::object());
    if (!party.empty()) CurrentGame::setPartyShortName(party);
    if (!partyName.empty()) CurrentGame::setPartyName(partyName);
    CurrentGame::Map();
}

void RulesTest::loadScene(const std::string& name) { ASSERT_TRUE(engine::SceneManager::loadNow(name)); }

JsonNode RulesTest::commonParams() { return ContentsData::json()["commonParams"]; }

void RulesTest::placeRooms(const std::vector<std::string>& prefabs) {
    std::size_t next = 0;
    for (const JsonNode& floor : CurrentGame::HQ()["floors"]) {
        for (JsonNode slot : floor["slots"]) {
            if (next == prefabs.size()) return;
            if (slot["prefab"].str() != "empty") continue;
            slot["prefab"] = prefabs[next++];
        }
    }
    ASSERT_EQ(next, prefabs.size()) << "not enough empty slots";
}

}  // namespace vorn::test
