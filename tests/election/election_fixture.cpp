/*
 * Sets up each election test with the avatar templates, the count and headquarters scenes and the
 * election-day overlay registered, then writes the short count times into the shared content
 * before a new game starts. loadCount() runs the days out first and only then loads the scene. A
 * test that wants a chosen winner calls makeWinner() before that.
 */
#include "tests/election/election_fixture.h"

#include "election/election_day_overlay.h"
#include "engine/audio/audio_clip.h"
#include "election/election_process_screen.h"
#include "hq/building/hq_screen.h"
#include "services/avatar/avatar.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/permanent.h"
#include "state/scene_names.h"

namespace vorn::test {

void ElectionTest::SetUp() {
    ScreenTest::SetUp();
    // Sound folders are registrations, kept for the whole process like the game program's.
    static const bool soundsAdded = [] {
        engine::AudioClip::addResourceFolder(std::string(VORN_SOURCE_DIR) + "/content/assets");
        return true;
    }();
    (void)soundsAdded;
    services::registerAvatarTemplates();
    ElectionProcessScreen::registerScene();
    HQScreen::registerScene();
    ElectionDayOverlay::install();
    JsonNode params = ContentsData::json()["commonParams"];
    params["electionProcessTotalTime"] = kTotal;
    params["electionProcessTickTime"] = kTick;
    params["electionProcessCityChangeTime"] = kCityChange;
    newGame();
}

void ElectionTest::lastDayPassed() { Calendar::setDaysLeft(0); }

void ElectionTest::loadCount() {
    lastDayPassed();
    load(std::string(SceneNames::kElectionProcess));
    ASSERT_TRUE(ElectionProcess::instance);
}

void ElectionTest::makeWinner(const std::string& party) {
    JsonNode national = CurrentGame::parties()["votes"];
    float rest = 0.0f;
    for (const std::string& other : national.keys()) rest += other == party ? 0.0f : 1.0f;
    // With five parties `rest` is 4, so `party` gets 60 and the others 40 / 4 = 10 each. `party`
    // must be one of the keys, or nobody gets the 60.
    for (const std::string& other : national.keys()) national[other] = other == party ? 60.0f : 40.0f / rest;
}

int ElectionTest::electionsWon(const std::string& party) {
    return Permanent::json().SetGetField("elections")[party].i();
}

}  // namespace vorn::test
