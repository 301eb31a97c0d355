// vorn-tool's envelope and store commands, run as an operator would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/sqlite_prefs_store.h"

namespace {

// A status of -1 means the shell could not be started or the command did not exit by itself.
// WEXITSTATUS gives 0 to 255, so no expected code can match it by accident.
struct ToolRun {
    std::string out;
    int status = -1;
};

// Runs a shell command line; stderr is dropped so `out` is exactly what the tool printed.
ToolRun run(const std::string& commandLine) {
    ToolRun result;
    // The redirection is appended to the text, so in a pipeline it binds to the last command,
    // which is the tool in these tests.
    FILE* pipe = popen((commandLine + " 2>/dev/null").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    // The pipe is read to its end before pclose, so the child can't block on a full pipe. pclose
    // returns a wait status, not an exit code, hence the macros; for a pipeline it is the status
    // of the last command.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The quotes let a path with spaces pass the shell as one word; the path itself must hold no
// single quote.
std::string tool() { return std::string("'") + VORN_TOOL_PATH + "'"; }

class ToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart. The folder is still removed first, as
        // a killed run with the same id may have left one behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("vorn-tool-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(ToolCommandsTest, EnvelopeRoundTripsThroughArgumentsAndStdin) {
    // The e is written as \x65 because a hex escape takes every hex digit after it: a plain e
    // would be read as part of \x9E.
    const std::string plain = "\xC5\x9E\x65hir: \xC4\xB0stanbul";
    const ToolRun encrypted = run(tool() + " envelope encrypt '" + plain + "'");
    ASSERT_EQ(encrypted.status, 0);
    // This needs Encrypt to give the same text for the same input each time, and the tool to use
    // the library's key when no --config is given.
    EXPECT_EQ(encrypted.out, vorn::Encryption::Encrypt(plain) + "\n");

    // encrypt ends its output with a newline, which is cut off here; decrypt adds none, so its
    // output is compared with the plain text as it is.
    const std::string envelope = encrypted.out.substr(0, encrypted.out.size() - 1);
    const ToolRun decrypted = run(tool() + " envelope decrypt " + envelope);
    EXPECT_EQ(decrypted.status, 0);
    EXPECT_EQ(decrypted.out, plain);

    // A lone dash makes the tool read its input from stdin; printf '%s' adds no newline that would
    // become part of the envelope.
    const ToolRun piped = run("printf '%s' '" + envelope + "' | " + tool() + " envelope decrypt -");
    EXPECT_EQ(piped.out, plain);
    const ToolRun pipedIn = run("printf 'a b' | " + tool() + " envelope encrypt -");
    EXPECT_EQ(pipedIn.out, vorn::Encryption::Encrypt("a b") + "\n");
}

TEST_F(ToolCommandsTest, EnvelopeFailuresPrintNothing) {
    // Status 1 stands for input that can't be decrypted, 2 for a wrong call. The shortened
    // envelope tests something only while a full one is longer than 40 characters.
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"envelope decrypt not-base64!", 1},
        {"envelope decrypt " + vorn::Encryption::Encrypt("x").substr(0, 40), 1},
        {"envelope sign x", 2},
        {"envelope", 2},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(tool() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(ToolCommandsTest, ConfigFileSuppliesKeyAndIv) {
    std::string key, iv;
    vorn::Encryption::GenerateKeyIV(key, iv);
    const auto config = dir_ / "settings.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool reads it.
    std::ofstream(config) << "{\"prm_key\":\"" << key << "\",\"prm_iv\":\"" << iv << "\"}";
    const ToolRun withConfig = run(tool() + " envelope encrypt hello --config '" + config.string() + "'");
    EXPECT_EQ(withConfig.status, 0);
    // A result that differs from the library's own proves that the key and IV came from the file;
    // without this check, a tool that ignored --config would still pass the round trip.
    EXPECT_NE(withConfig.out, vorn::Encryption::Encrypt("hello") + "\n");
    const ToolRun back = run(tool() + " envelope decrypt " + withConfig.out.substr(0, withConfig.out.size() - 1) +
                         " --config '" + config.string() + "'");
    EXPECT_EQ(back.out, "hello");

    // Opening the file again truncates it, so the earlier IV is gone too. The tool rejects this
    // config with 2, the status of a wrong call.
    std::ofstream(config) << "{\"prm_key\":\"c2hvcnQ=\"}";
    EXPECT_EQ(run(tool() + " envelope encrypt hello --config '" + config.string() + "'").status, 2);
}

TEST_F(ToolCommandsTest, StoreListsAndGetsDecryptedEntries) {
    {
        // The replaced store is kept so that it can be put back. The caches are reset after the
        // swap, so that nothing read from the old store hides the new one, and again before the
        // way back.
        auto previous = engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(dir_ / "prefs.sqlite"));
        vorn::SecuredPlayerPrefs::resetCaches();
        vorn::SecuredPlayerPrefs::SetInt("gameIdDB", 12);
        vorn::SecuredPlayerPrefs::SetString("Permanent", "{\"gold\":5}");
        vorn::SecuredPlayerPrefs::Save();
        vorn::SecuredPlayerPrefs::resetCaches();
        // The SQLite store comes back as an unnamed result and is destroyed here, so the test no
        // longer holds the database when the tool opens it.
        engine::PrefsStore::setCurrent(std::move(previous));
    }
    const std::string dataDir = " --data-dir '" + dir_.string() + "'";
    const ToolRun list = run(tool() + " store list" + dataDir);
    EXPECT_EQ(list.status, 0);
    // gameIdDB was written first but is listed second, so the order is not that of writing. list
    // puts a tab between key and value and ends each entry with a newline; get prints the bare
    // value.
    EXPECT_EQ(list.out, "Permanent\t{\"gold\":5}\ngameIdDB\t12\n");

    const ToolRun get = run(tool() + " store get gameIdDB" + dataDir);
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "12");
    EXPECT_EQ(run(tool() + " store get userIdDB" + dataDir).status, 1);
    EXPECT_EQ(run(tool() + " store list").status, 2);  // no data dir
    EXPECT_EQ(run(tool() + " store list --data-dir '" + (dir_ / "none").string() + "'").status, 1);
}

// A file that can't be opened gives an empty string, not an error.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keyed by file name, so comparing two maps shows a changed, added or removed file whatever order
// the directory is read in.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        files[item.path().filename().string()] = bytesOf(item.path());
    return files;
}

TEST_F(ToolCommandsTest, StoreCommandsOnlyReadTheStore) {
    const auto file = dir_ / "prefs.sqlite";
    std::string journal;
    {
        auto previous = engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(file));
        vorn::SecuredPlayerPrefs::resetCaches();
        vorn::SecuredPlayerPrefs::SetString("Permanent", "{\"gold\":2977}");
        vorn::SecuredPlayerPrefs::SetInt("gameIdDB", 3);
        // What a killed game leaves: the newest entries only in the journal.
        journal = bytesOf(file.string() + "-wal");
        vorn::SecuredPlayerPrefs::resetCaches();
        engine::PrefsStore::setCurrent(std::move(previous));
    }
    // SQLite folds the journal into the main file and deletes it when the last connection closes
    // normally, so the copy taken while the store was open is written back only now.
    std::ofstream(file.string() + "-wal", std::ios::binary | std::ios::trunc) << journal;
    // The -shm file is SQLite's shared index of the journal. An ordinary open would create it
    // again, which the folder comparison below would catch.
    std::filesystem::remove(file.string() + "-shm");
    const std::string dataDir = " --data-dir '" + dir_.string() + "'";

    auto before = folderBytes(dir_);
    EXPECT_EQ(run(tool() + " store list" + dataDir).out, "Permanent\t{\"gold\":2977}\ngameIdDB\t3\n");
    EXPECT_EQ(run(tool() + " store get Permanent" + dataDir).out, "{\"gold\":2977}");
    EXPECT_EQ(folderBytes(dir_), before);

    // A damaged store is reported and left for the game, which keeps it aside itself.
    for (const std::string& main : {std::string(), std::string("not a store")}) {
        // The first round leaves an empty main file, the second one with text that is no database;
        // the journal stays beside both.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << main;
        // The snapshot is taken after the damage, so it shows only what the tool itself changes.
        before = folderBytes(dir_);
        EXPECT_EQ(run(tool() + " store list" + dataDir).status, 1) << main;
        EXPECT_EQ(run(tool() + " store get Permanent" + dataDir).status, 1) << main;
        EXPECT_EQ(folderBytes(dir_), before) << main;
    }
}

}  // namespace
