// Plays the game headless in one data folder and kills the player with SIGKILL at random
// moments, hundreds of times, starting it again each time. After every kill the store must
// open sound, every slot and the profile must parse, and no save the player had reported
// (a save is reported only after it returned) may be missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/json_node.h"
#include "base/secured_player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "state/current_game.h"

namespace {

namespace fs = std::filesystem;

struct SaveReport {
    int slot = -1, period = 0, daysLeft = 0, budget = 0, gold = 0;
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorn-crash-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads what the player writes until `deadline`, or until its first line when `untilLine`.
void readUntil(int fd, std::chrono::steady_clock::time_point deadline, bool untilLine, std::string& text) {
    char buffer[4096];
    while (!(untilLine && text.find('\n') != std::string::npos)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) return;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Starts the player, lets it run (from its first save when `fromFirstSave`, else from its
// start) for `killAfter`, kills it, and returns every save it reported (lines already in the
// pipe when it died count: they were written after the save).
std::vector<SaveReport> playAndKill(const fs::path& data, unsigned seed, bool fromFirstSave,
                                    std::chrono::milliseconds killAfter, bool& killedBySignal) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string seedText = std::to_string(seed);
        const std::string content = std::string(VORN_SOURCE_DIR) + "/content";
        execl(VORN_CRASH_PLAYER, VORN_CRASH_PLAYER, data.c_str(), content.c_str(), seedText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    if (fromFirstSave) readUntil(out[0], std::chrono::steady_clock::now() + std::chrono::seconds(20), true, text);
    readUntil(out[0], std::chrono::steady_clock::now() + killAfter, false, text);
    kill(pid, SIGKILL);
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

    std::vector<SaveReport> reports;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        SaveReport r;
        if (std::sscanf(line.c_str(), "saved %d %d %d %d %d", &r.slot, &r.period, &r.daysLeft, &r.budget, &r.gold) == 5) {
            reports.push_back(r);
        } else {
            ADD_FAILURE() << "the player wrote an unexpected line: " << line;
        }
    }
    return reports;
}

struct StoredGame {
    bool present = false;
    bool parsed = false;
    int daysLeft = 0;
    std::optional<int> budget;  // a game saved before its budget was first read has none
};

struct StoredState {
    bool storeSound = false;
    int activeSlot = -1;
    StoredGame slots[vorn::CurrentGame::kSavedSlots];
    bool profileParsed = false;
    int gold = 0;
};

StoredState readStore(const fs::path& data) {
    StoredState state;
    auto store = std::make_unique<engine::SqlitePrefsStore>(data / "prefs.sqlite");
    state.storeSound = store->durable() && store->setAsideFile().empty();
    engine::PrefsStore::setCurrent(std::move(store));
    vorn::SecuredPlayerPrefs::resetCaches();
    state.activeSlot = vorn::SecuredPlayerPrefs::HasKey("gameIdDB") ? vorn::SecuredPlayerPrefs::GetInt("gameIdDB") : -1;
    for (int slot = 0; slot < vorn::CurrentGame::kSavedSlots; ++slot) {
        StoredGame& game = state.slots[slot];
        const std::string key = "save_slot_" + std::to_string(slot);
        game.present = vorn::SecuredPlayerPrefs::HasKey(key);
        if (!game.present) continue;
        auto parsed = vorn::JsonNode::parse(vorn::SecuredPlayerPrefs::GetString(key));
        game.parsed = parsed && parsed.document->isObject();
        if (!game.parsed) continue;
        game.daysLeft = (*parsed.document)["daysLeft"].i();
        if (parsed.document->HasField("budget")) game.budget = std::stoi((*parsed.document)["budget"].str());
    }
    auto profile = vorn::JsonNode::parse(vorn::SecuredPlayerPrefs::GetString("Permanent"));
    state.profileParsed = profile && profile.document->isObject();
    if (state.profileParsed) state.gold = std::stoi((*profile.document)["gold"].str());
    engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
    vorn::SecuredPlayerPrefs::resetCaches();
    return state;
}

TEST(CrashSafety, KilledPlayerKeepsEverySavedDay) {
    TempFolder data;
    ASSERT_FALSE(data.path().empty());
    std::mt19937 random(20261222);
    // Most kills land in play, some from the first instant (still reading the content).
    std::uniform_int_distribution<int> killAfterMs(0, 60);
    std::bernoulli_distribution inPlay(0.75);
    constexpr int kKills = 220;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(4);

    std::map<int, SaveReport> lastSaved;  // per slot, the latest reported save of its game
    SaveReport last;
    int totalSaves = 0, killsDuringPlay = 0, kills = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() < giveUp; ++kills) {
        bool killed = false;
        const auto reports = playAndKill(data.path(), random(), inPlay(random), std::chrono::milliseconds(killAfterMs(random)), killed);
        ASSERT_TRUE(killed) << "the player ended by itself at run " << kills;
        for (const SaveReport& r : reports) lastSaved[r.slot] = r;
        if (!reports.empty()) {
            last = reports.back();
            ++killsDuringPlay;
        }
        totalSaves += static_cast<int>(reports.size());

        const StoredState stored = readStore(data.path());
        ASSERT_TRUE(stored.storeSound) << "run " << kills;
        if (totalSaves == 0) continue;
        ASSERT_TRUE(stored.profileParsed) << "run " << kills;
        EXPECT_GE(stored.gold, last.gold) << "run " << kills;
        // After the last report a new game may have taken the next slot: the slot number is
        // stored first, then the game, so a kill in between leaves that slot not yet written,
        // or still holding the finished game of an earlier round, which the next start then
        // passes over at once. Only finished games may lie between the two.
        if (stored.activeSlot != last.slot) {
            int between = (last.slot + 1) % vorn::CurrentGame::kSavedSlots;
            for (; between != stored.activeSlot && between != last.slot; between = (between + 1) % vorn::CurrentGame::kSavedSlots) {
                const StoredGame& passed = stored.slots[between];
                ASSERT_TRUE(passed.present && passed.parsed && passed.daysLeft <= 0)
                    << "slot " << between << " skipped at run " << kills;
            }
            ASSERT_EQ(between, stored.activeSlot) << "run " << kills;
            const StoredGame& next = stored.slots[stored.activeSlot];
            if (next.present) {
                ASSERT_TRUE(next.parsed) << "run " << kills;
                lastSaved[stored.activeSlot] = {stored.activeSlot, 0, next.daysLeft, next.budget.value_or(0), stored.gold};
            }
        }
        for (const auto& [slot, saved] : lastSaved) {
            const StoredGame& game = stored.slots[slot];
            ASSERT_TRUE(game.present && game.parsed) << "slot " << slot << " run " << kills;
            // Days only count down within a game, so a later save has fewer days left.
            ASSERT_LE(game.daysLeft, saved.daysLeft) << "slot " << slot << " lost a saved day at run " << kills;
            if (game.daysLeft == saved.daysLeft && game.budget) {
                EXPECT_EQ(*game.budget, saved.budget) << "slot " << slot;
            }
        }
    }
    EXPECT_GE(kills, 200);
    // The kills must have hit a game in progress, across several slots, not only start-up.
    EXPECT_GE(killsDuringPlay, kills / 2);
    EXPECT_GE(lastSaved.size(), 2u);
    RecordProperty("saves", totalSaves);
}

// Plays `saves` saves with the player pausing after each, kills it in a pause and returns
// the last save it reported.
std::optional<SaveReport> playSavesAndKill(const fs::path& data, unsigned seed, int saves) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
        const std::string seedText = std::to_string(seed);
        const std::string content = std::string(VORN_SOURCE_DIR) + "/content";
        execl(VORN_CRASH_PLAYER, VORN_CRASH_PLAYER, data.c_str(), content.c_str(), seedText.c_str(), "pause",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    std::optional<SaveReport> last;
    std::string text;
    for (int n = 0; n < saves; ++n) {
        text.clear();
        readUntil(out[0], std::chrono::steady_clock::now() + std::chrono::seconds(20), true, text);
        SaveReport r;
        if (std::sscanf(text.c_str(), "saved %d %d %d %d %d", &r.slot, &r.period, &r.daysLeft, &r.budget, &r.gold) != 5)
            break;
        last = r;
        if (n + 1 < saves && write(in[1], "n", 1) != 1) break;
    }
    // Paused after its last report: nothing of the next day is written yet.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    close(in[1]);
    return last;
}

TEST(CrashSafety, LosingTheJournalAfterASaveKeepsThatSave) {
    TempFolder data;
    ASSERT_FALSE(data.path().empty());
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> savesPerRun(1, 6);
    for (int run = 0; run < 12; ++run) {
        const auto saved = playSavesAndKill(data.path(), random(), savesPerRun(random));
        ASSERT_TRUE(saved) << "the player reported no save at run " << run;
        std::error_code ec;
        fs::remove(data.path() / "prefs.sqlite-wal", ec);
        fs::remove(data.path() / "prefs.sqlite-shm", ec);

        const StoredState stored = readStore(data.path());
        ASSERT_TRUE(stored.storeSound) << "run " << run;
        ASSERT_EQ(stored.activeSlot, saved->slot) << "run " << run;
        const StoredGame& game = stored.slots[saved->slot];
        ASSERT_TRUE(game.present && game.parsed) << "run " << run;
        EXPECT_EQ(game.daysLeft, saved->daysLeft) << "run " << run;
        if (game.budget) EXPECT_EQ(*game.budget, saved->budget) << "run " << run;
        ASSERT_TRUE(stored.profileParsed) << "run " << run;
        EXPECT_EQ(stored.gold, saved->gold) << "run " << run;
    }
}

}  // namespace
