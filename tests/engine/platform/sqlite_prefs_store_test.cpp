#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "tests/engine/platform/temp_dir.h"

using engine::SqlitePrefsStore;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setQuiet(true); }
    void TearDown() override { engine::Log::setQuiet(false); }

    vorn_test::TempDir dir;
    std::filesystem::path file = dir / "prefs.sqlite";
};

TEST_F(SqlitePrefsStoreTest, ReadingWithAnotherTypeGivesTheFallback) {
    SqlitePrefsStore store(file);
    store.setInt("i", -42);
    store.setFloat("f", 0.1f);
    store.setString("s", "İstanbul çarşı");

    EXPECT_EQ(store.getInt("i", 7), -42);
    EXPECT_EQ(store.getFloat("i", 7.5f), 7.5f);
    EXPECT_EQ(store.getString("i", "x"), "x");

    EXPECT_EQ(store.getFloat("f", 2.0f), 0.1f);  // exact, not a double rounded twice
    EXPECT_EQ(store.getInt("f", 3), 3);
    EXPECT_EQ(store.getString("f", "y"), "y");

    EXPECT_EQ(store.getString("s", "z"), "İstanbul çarşı");
    EXPECT_EQ(store.getInt("s", 4), 4);
    EXPECT_EQ(store.getFloat("s", 4.5f), 4.5f);

    EXPECT_EQ(store.getInt("absent", 9), 9);
    EXPECT_EQ(store.getString("absent", "fallback"), "fallback");
}

TEST_F(SqlitePrefsStoreTest, RewritingAKeyReplacesItsValueAndType) {
    SqlitePrefsStore store(file);
    store.setString("k", "text");
    store.setInt("k", 5);
    EXPECT_EQ(store.getInt("k"), 5);
    EXPECT_EQ(store.getString("k", "gone"), "gone");
    store.setString("k", std::string("a\0b", 3));
    EXPECT_EQ(store.getString("k"), std::string("a\0b", 3));
}

TEST_F(SqlitePrefsStoreTest, HasDeleteAndDeleteAll) {
    SqlitePrefsStore store(file);
    store.setInt("a", 1);
    store.setString("b", "");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));  // an empty text is still an entry
    EXPECT_FALSE(store.hasKey("c"));

    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", -1), -1);
    store.deleteKey("never-there");

    store.setFloat("c", 1.5f);
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_FALSE(store.hasKey("c"));
    store.setInt("after", 2);
    EXPECT_EQ(store.getInt("after"), 2);
}

TEST_F(SqlitePrefsStoreTest, EntriesSurviveReopening) {
    const std::string big(300000, 'x');
    {
        SqlitePrefsStore store(file);
        store.setInt("int", 2147483647);
        store.setFloat("float", -3.25e-7f);
        store.setString("big", big);
        store.setString("deleted", "soon");
        store.deleteKey("deleted");
    }
    SqlitePrefsStore store(file);
    EXPECT_TRUE(store.durable());
    EXPECT_EQ(store.getInt("int"), 2147483647);
    EXPECT_EQ(store.getFloat("float"), -3.25e-7f);
    EXPECT_EQ(store.getString("big"), big);
    EXPECT_FALSE(store.hasKey("deleted"));
    EXPECT_TRUE(store.setAsideFile().empty());
}

// Damages a file holding a few entries in one of several ways.
struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
};

void replaceWithText(const std::filesystem::path& file) { writeFile(file, std::string(5000, 'j') + " not a store"); }

void truncateHeader(const std::filesystem::path& file) { std::filesystem::resize_file(file, 40); }

void scribbleOverPages(const std::filesystem::path& file) {
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 4096u * 2);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    writeFile(file, bytes);
}

class DamagedStoreTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideAndTheStoreStartsEmpty) {
    {
        SqlitePrefsStore store(file);
        for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
        store.save();
    }
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    GetParam().apply(file);
    const std::string damagedBytes = readFile(file);

    engine::LogCapture log;
    SqlitePrefsStore store(file);
    EXPECT_TRUE(store.durable());
    EXPECT_FALSE(store.hasKey("key1"));
    ASSERT_FALSE(store.setAsideFile().empty());
    EXPECT_EQ(store.setAsideFile().parent_path(), file.parent_path());
    EXPECT_EQ(readFile(store.setAsideFile()), damagedBytes);
    EXPECT_TRUE(log.contains("damaged"));

    store.setInt("fresh", 1);
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_TRUE(reopened.setAsideFile().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, DamagedStoreTest,
                         ::testing::Values(Damage{"text", replaceWithText}, Damage{"truncated", truncateHeader},
                                           Damage{"scribbled", scribbleOverPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, ForeignDatabaseIsSetAsideNotDropped) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(other TEXT); INSERT INTO prefs VALUES('mine')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SqlitePrefsStore store(file);
    EXPECT_TRUE(store.durable());
    ASSERT_FALSE(store.setAsideFile().empty());
    EXPECT_TRUE(std::filesystem::exists(store.setAsideFile()));
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k"), "v");
}

// Returns what went wrong, or nothing; runs where plain assertions are not available.
std::string openUnreadable(const std::filesystem::path& file) {
    SqlitePrefsStore store(file);
    if (store.hasKey("k")) return "the unreadable entry was read";
    if (store.setAsideFile().empty()) return "the unreadable file was not set aside";
    store.setInt("k", 2);
    if (store.getInt("k") != 2) return "the fresh store does not work";
    return {};
}

TEST_F(SqlitePrefsStoreTest, UnreadableFileIsSetAside) {
    { SqlitePrefsStore store(file); store.setInt("k", 1); }
    std::filesystem::permissions(file, std::filesystem::perms::none);
    if (geteuid() != 0) {
        EXPECT_EQ(openUnreadable(file), "");
        return;
    }
    // Root reads everything, so the check runs in a child that has given root up.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        _exit(openUnreadable(file).empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong behaviour, 3: could not drop root";
}

TEST_F(SqlitePrefsStoreTest, AnImpossibleLocationFallsBackToMemory) {
    writeFile(dir / "plain-file", "x");
    engine::LogCapture log;
    SqlitePrefsStore store(dir / "plain-file" / "prefs.sqlite");
    EXPECT_FALSE(store.durable());
    store.setString("k", "still works");
    EXPECT_EQ(store.getString("k"), "still works");
    EXPECT_TRUE(log.contains("in memory"));
}

// A child writes numbered entries and reports each index once its write returned;
// it is killed at some point. Every reported entry must be there, whole.
std::string valueFor(int index) { return "value-" + std::to_string(index) + "-" + std::string(index % 97 + 1, 'q'); }

std::set<int> writeUntilKilled(const std::filesystem::path& file, int killAfterReports) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        SqlitePrefsStore store(file);
        for (int i = 0; i < 100000; ++i) {
            store.setString("entry" + std::to_string(i), valueFor(i));
            store.setInt("count" + std::to_string(i), i);
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    std::set<int> reported;
    int index = 0;
    while (static_cast<int>(reported.size()) < killAfterReports && read(pipeFds[0], &index, sizeof index) == sizeof index)
        reported.insert(index);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written before the kill landed are commitments too.
    while (read(pipeFds[0], &index, sizeof index) == sizeof index) reported.insert(index);
    close(pipeFds[0]);
    return reported;
}

TEST_F(SqlitePrefsStoreTest, KilledWriterLosesNoCommittedEntry) {
    for (int killAfter : {1, 7, 40, 3, 90}) {
        const std::set<int> reported = writeUntilKilled(file, killAfter);
        ASSERT_GE(static_cast<int>(reported.size()), killAfter);
        SqlitePrefsStore store(file);
        ASSERT_TRUE(store.setAsideFile().empty()) << "a kill must not damage the file";
        for (int i : reported) {
            ASSERT_EQ(store.getString("entry" + std::to_string(i)), valueFor(i)) << "after kill at " << killAfter;
            ASSERT_EQ(store.getInt("count" + std::to_string(i), -1), i);
        }
        // An entry written but not yet reported may exist; it must then be whole.
        const int next = *reported.rbegin() + 1;
        if (store.hasKey("entry" + std::to_string(next))) {
            EXPECT_EQ(store.getString("entry" + std::to_string(next)), valueFor(next));
        }
    }
}

}  // namespace
