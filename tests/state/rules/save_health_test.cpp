// What the player is told when saves cannot reach the disk, with the real store underneath.
#include "state/save_health.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "base/secured_player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/permanent.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

// Replaces the message presenter with one that records keys and arguments, so a test can check
// what the player was told and how often. Each test picks its own store with useStore(), on a file
// in a temporary directory.
class SaveHealthTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        GameMessages::setPresenter({[this](const std::string& key, const std::vector<std::string>& args,
                                           const std::string&, bool, GameMessages::Closed) {
                                        shown.push_back(key);
                                        shownArgs.push_back(args);
                                    },
                                    nullptr});
    }
    // The caches are reset after the switch, since values cached from the previous store would
    // otherwise answer reads meant for the new one.
    void useStore(std::unique_ptr<engine::PrefsStore> store) {
        engine::PrefsStore::setCurrent(std::move(store));
        SecuredPlayerPrefs::resetCaches();
    }

    vorn_test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = dir / "prefs.sqlite";
    std::vector<std::string> shown;
    std::vector<std::vector<std::string>> shownArgs;
};

TEST_F(SaveHealthTest, AStoreThatTakesNoWritesIsToldOnceAndTheSavesAreHeld) {
    // SQLite cannot open a missing file read-only, so a writable store creates it with one key
    // before the read-only store takes over the same file.
    useStore(std::make_unique<engine::SqlitePrefsStore>(file));
    SecuredPlayerPrefs::SetInt("gameIdDB", 0);
    useStore(std::make_unique<engine::SqlitePrefsStore>(file, engine::SqlitePrefsStore::Access::ReadOnly));

    newGame("KLP");
    CurrentGame::setGameIdDB(0);
    Permanent::saveActiveGameToSlot();
    // The second save fails like the first, but the list below must still hold a single message.
    Permanent::saveActiveGameToSlot();
    ASSERT_EQ(shown, std::vector<std::string>{"SAVE_FAILED_READ_ONLY"});
    EXPECT_FALSE(shownArgs[0].at(0).empty());  // the system's reason
    EXPECT_TRUE(SaveHealth::failedThisRun());
    // The game goes on with what it saved, held in memory.
    SecuredPlayerPrefs::resetCaches();
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey(CurrentGame::slotKey(0)));
    // A separate store opened on the file bypasses what is held in memory and shows that the slot
    // never reached the disk. It is asked for storedKey(), the form in which a prefs key is kept
    // in the store.
    EXPECT_FALSE(engine::SqlitePrefsStore(file).hasKey(SecuredPlayerPrefs::storedKey(CurrentGame::slotKey(0))));
}

TEST_F(SaveHealthTest, SoundSavesTellNothing) {
    useStore(std::make_unique<engine::SqlitePrefsStore>(file));
    SaveHealth::checkAtStart();
    newGame("KLP");
    CurrentGame::setGameIdDB(0);
    Permanent::saveActiveGameToSlot();
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(SaveHealth::failedThisRun());
}

TEST_F(SaveHealthTest, ADamagedStoreSetAsideAtOpenIsToldAtStart) {
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the store opens it. The file has to exist by then, because the damage is found at open.
    std::ofstream(file, std::ios::binary) << "";
    useStore(std::make_unique<engine::SqlitePrefsStore>(file));
    SaveHealth::checkAtStart();
    ASSERT_EQ(shown, std::vector<std::string>{"SAVE_FILE_SET_ASIDE"});
    // The health record gives the path the damaged file was moved to. The message must name that
    // path and the reason, and the file must still be there.
    const auto kept = engine::PrefsStore::current().health().setAside;
    EXPECT_EQ(shownArgs[0], (std::vector<std::string>{kept.string(), "empty file"}));
    EXPECT_TRUE(std::filesystem::exists(kept));
    // Setting a file aside at open is reported on its own and does not count as a failed save.
    EXPECT_FALSE(SaveHealth::failedThisRun());
}

}  // namespace
}  // namespace vorn::test
