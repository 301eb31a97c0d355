/*
 * Loads the shipped documents and brings class-wide state to a known start around each test. The
 * reset comes first in SetUp because it would wipe whatever was installed before it.
 */
#include "tests/support/game_fixture.h"

#include <fstream>
#include <sstream>

#include "base/cloud_save.h"
#include "core/rule_hooks_glue.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/platform/app_services.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "state/new_game.h"

namespace vorn::test {

JsonNode shippedDocument(std::string_view file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + std::string(file));
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    // A document that does not parse fails the test but does not stop it: the caller goes on with
    // an empty object.
    EXPECT_TRUE(parsed) << file << ": " << parsed.error.message;
    return parsed ? *parsed.document : JsonNode::object();
}

void GameTest::SetUp() {
    engine::ResetRegistry::resetAll();
    RuleHooksGlue::install();
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    CloudSave::setDataInit(true);
    ContentsData::setJson(shippedDocument("ContentsData.json"));
    ContentsData::setJsonMap(shippedDocument("Map.json"));
    Lang::setJson(shippedDocument("Lang.json"));
    Lang::setSuffix("en");
    // Seeded last, so random draws during set-up cannot shift the sequence a test sees.
    engine::Random::seed(kSeed);
}

void GameTest::TearDown() { engine::ResetRegistry::resetAll(); }

// A failed ASSERT leaves only this helper; the calling test runs on.
void GameTest::newGame(std::string_view party) {
    const auto tag = NewGame::partyFor(party);
    ASSERT_TRUE(tag) << "no party " << party << " in the content";
    ASSERT_TRUE(NewGame::start(*tag)) << "every save slot is taken";
}

}  // namespace vorn::test
