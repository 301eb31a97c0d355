// A headless player for the crash test: keeps playing the game in a data folder (new game in a
// free slot, pass days, spend budget, earn gold, save) until killed, and reports each finished
// save on stdout as "saved SLOT PERIOD DAYS_LEFT BUDGET GOLD". Started again on the same folder
// it continues the active game from its slot; when a period ends the next game takes the next
// slot, so every slot gets written. With "pause" it waits after each report until a byte
// arrives on stdin, so it can be killed between two saves.
//   vorn-crash-player DATA_DIR CONTENT_DIR SEED [pause]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/app_services.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"

namespace {

using vorn::CurrentGame;
using vorn::JsonNode;

bool readDocument(const std::filesystem::path& file, JsonNode& out) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    if (!parsed) return false;
    out = *parsed.document;
    return true;
}

// The slot number is stored before the game: a kill in between leaves the number of a slot not
// yet written, which reads as a fresh game. Clearing the active slot first would open a window
// in which a restart sees no game at all.
void startGame(int slot) {
    CurrentGame::setJson(JsonNode::object());
    CurrentGame::setPartyShortName("AUP");
    CurrentGame::Map();
    CurrentGame::setGameIdDB(slot);
    vorn::Permanent::saveActiveGameToSlot();
}

int gold() { return std::atoi(vorn::Permanent::json()["gold"].str().c_str()); }

bool pauseAfterReport = false;

void report() {
    std::printf("saved %d %d %d %d %d\n", CurrentGame::gameIdDB(), vorn::Calendar::electionPeriod(),
                vorn::Calendar::daysLeft(), CurrentGame::budget(), gold());
    std::fflush(stdout);
    char next = 0;
    if (pauseAfterReport && read(STDIN_FILENO, &next, 1) != 1) std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "pause")) {
        std::fprintf(stderr, "usage: vorn-crash-player DATA_DIR CONTENT_DIR SEED [pause]\n");
        return 2;
    }
    pauseAfterReport = argc == 5;
    const std::filesystem::path data = argv[1], content = argv[2];
    engine::Log::setQuiet(true);
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(data / "prefs.sqlite"));
    JsonNode contents, map, lang;
    if (!readDocument(content / "ContentsData.json", contents) || !readDocument(content / "Map.json", map) ||
        !readDocument(content / "Lang.json", lang)) {
        std::fprintf(stderr, "vorn-crash-player: cannot read the content documents in %s\n", content.c_str());
        return 2;
    }
    vorn::ContentsData::setJson(contents);
    vorn::ContentsData::setJsonMap(map);
    vorn::Lang::setJson(lang);
    engine::Random::seed(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));

    // A slot whose number was stored but whose game was not yet written starts afresh where it
    // is, as a new game takes the free slot; only a first run begins at slot 0.
    if (!CurrentGame::canContinueGame()) startGame(std::max(CurrentGame::gameIdDB(), 0));
    CurrentGame::json();  // loads the active slot
    for (;;) {
        if (vorn::Calendar::daysLeft() <= 0) {
            startGame((CurrentGame::gameIdDB() + 1) % CurrentGame::kSavedSlots);
            report();
            continue;
        }
        CurrentGame::setBudget(CurrentGame::budget() - engine::Random::rangeInclusive(0, 50));
        std::move(vorn::Permanent::json()["gold"]) = std::to_string(gold() + 1);
        vorn::Calendar::clearSummary();
        vorn::Calendar::passDay();
        report();
    }
}
