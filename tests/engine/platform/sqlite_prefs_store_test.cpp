/*
 * Exercises a key-value store kept in a SQLite file: typed reads, rewriting, deletion, and what
 * survives damage, kills, missing permissions and a full disk. A typical case writes through one
 * store, closes it by leaving a scope, alters the files on disk, then opens another store on the
 * same path and compares. The journal beside the main file matters because an ordinary close folds
 * it in, so cases that need one save its bytes first and put them back. Cases that change
 * privileges, mounts or limits fork a child, which answers through its exit status or a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "tests/engine/platform/temp_dir.h"

using engine::SqlitePrefsStore;

namespace {

// A file that cannot be opened reads as an empty string, so callers that depend on real content
// check the size themselves.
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
    // Initialised from `dir`, so it must stay declared after it.
    std::filesystem::path file = dir / "prefs.sqlite";
};

// Types are never converted on reading, not even the int -42 to a float: a getter of another type
// returns its fallback as if the key were absent.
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
    // Three bytes with a zero in the middle. Storing or reading the text as a C string would cut
    // it to "a", so the length has to travel with it.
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
    // Removing a key that was never stored must pass without an error.
    store.deleteKey("never-there");

    store.setFloat("c", 1.5f);
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_FALSE(store.hasKey("c"));
    store.setInt("after", 2);
    EXPECT_EQ(store.getInt("after"), 2);
}

TEST_F(SqlitePrefsStoreTest, EntriesSurviveReopening) {
    // Larger than SQLite's biggest page (65536 bytes), so the value has to be spread over several
    // pages and put together again.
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
    // Called with the store closed, so the bytes it leaves are what the next open finds.
    void (*apply)(const std::filesystem::path& file);
};

void replaceWithText(const std::filesystem::path& file) { writeFile(file, std::string(5000, 'j') + " not a store"); }

// A SQLite header takes 100 bytes; 40 keep the opening signature but cut the header short.
void truncateHeader(const std::filesystem::path& file) { std::filesystem::resize_file(file, 40); }

void scribbleOverPages(const std::filesystem::path& file) {
    std::string bytes = readFile(file);
    // This assertion returns from the helper alone. It makes sure that more than 4096 bytes are
    // left to overwrite after the part that is kept.
    ASSERT_GT(bytes.size(), 4096u * 2);
    // The first 4096 bytes stay intact, so the file still starts with a good header and the damage
    // shows only further in. The pattern varies by position: offset 4096 gets 0xA5, offset 4097
    // gets 0xA2.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    writeFile(file, bytes);
}

class DamagedStoreTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideAndTheStoreStartsEmpty) {
    {
        SqlitePrefsStore store(file);
        // 200 values of 100 bytes make at least 20000 bytes, enough for the size that
        // scribbleOverPages requires.
        for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
        store.save();
    }
    // A leftover journal could supply good pages in place of the damaged ones. Removing a file
    // that is already gone is not an error.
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
    // The damaged file must be kept byte for byte, since it may be all that is left of the user's
    // entries.
    EXPECT_EQ(readFile(store.setAsideFile()), damagedBytes);
    EXPECT_TRUE(log.contains("damaged"));

    store.setInt("fresh", 1);
    // Opened while the first store is still open, so the fresh entry must already be visible to a
    // second connection, and the replacement file must not count as damaged.
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_TRUE(reopened.setAsideFile().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, DamagedStoreTest,
                         ::testing::Values(Damage{"text", replaceWithText}, Damage{"truncated", truncateHeader},
                                           Damage{"scribbled", scribbleOverPages}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is a sound SQLite database, and its table is even called prefs, but the columns differ.
// It must be recognised by its layout and kept, not overwritten or dropped.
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
    // Renaming a file needs write permission on its folder, not on the file itself, so a file
    // nobody may read can still be moved out of the way.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    if (geteuid() != 0) {
        EXPECT_EQ(openUnreadable(file), "");
        return;
    }
    // Root reads everything, so the check runs in a child that has given root up.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, changing the group is refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        // _exit skips the fixture's teardown and destructors, which belong to the parent; a normal
        // return would run them in both processes.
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
    // The parent of this path is a regular file, so no folder or database can be created there,
    // even by root.
    SqlitePrefsStore store(dir / "plain-file" / "prefs.sqlite");
    EXPECT_FALSE(store.durable());
    store.setString("k", "still works");
    EXPECT_EQ(store.getString("k"), "still works");
    EXPECT_TRUE(log.contains("in memory"));
}

// A child writes numbered entries and reports each index once its write returned;
// it is killed at some point. Every reported entry must be there, whole.
std::string valueFor(int index) { return "value-" + std::to_string(index) + "-" + std::string(index % 97 + 1, 'q'); }

// Returns the indices whose writes the child had reported by the time it died, or an empty set if
// no pipe could be made. The parent counts reports, kills the child at an arbitrary point of its
// next writes, and then drains the pipe.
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
            // Sent after both writes have returned, so one index vouches for the text entry and
            // the count alike.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        _exit(0);
    }
    // The parent must drop its copy of the write end, otherwise the last read loop would wait
    // forever instead of seeing the end of the pipe once the child is dead.
    close(pipeFds[1]);
    std::set<int> reported;
    int index = 0;
    while (static_cast<int>(reported.size()) < killAfterReports && read(pipeFds[0], &index, sizeof index) == sizeof index)
        reported.insert(index);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting before draining means that no further report can arrive, so the loop below collects
    // the complete set.
    waitpid(child, &status, 0);
    // Reports written before the kill landed are commitments too.
    while (read(pipeFds[0], &index, sizeof index) == sizeof index) reported.insert(index);
    close(pipeFds[0]);
    return reported;
}

TEST_F(SqlitePrefsStoreTest, KilledWriterLosesNoCommittedEntry) {
    // The rounds share one file, so later writers start on what an earlier kill left behind. Since
    // valueFor depends on the index alone, rewriting entry 0 in each round gives the same text,
    // and leftovers of a longer round still pass the checks.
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
        // Reports come in order from 0, so the index after the highest one is the entry the child
        // may have been working on. With 0 to 6 reported, that is entry 7.
        if (store.hasKey("entry" + std::to_string(next))) {
            EXPECT_EQ(store.getString("entry" + std::to_string(next)), valueFor(next));
        }
    }
}


// --- damaged files are set aside whole, the journal with them ---

// Every file in a folder with its size and a digest of its bytes, to show what was left alone.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = readFile(item.path());
        // Keyed by name, so an added or removed file shows up as well as a changed one. std::hash
        // is only comparable within one run, which suffices because both snapshots are taken by
        // the same process.
        contents[item.path().filename().string()] =
            std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return contents;
}

// Writes entries and returns the journal as it stood before the store was closed (closing
// folds the journal in and removes it, a kill does not).
std::string storeWithLiveJournal(const std::filesystem::path& file, int entries) {
    SqlitePrefsStore store(file);
    for (int i = 0; i < entries; ++i) store.setString("key" + std::to_string(i), std::string(200, 'w'));
    // The returned string is built before `store` is destroyed, so the journal is read while it
    // still exists.
    return readFile(file.string() + "-wal");
}

struct JournalLoss {
    const char* name;
    // The exact text expected in health().damage.
    const char* damage;
    void (*apply)(const std::filesystem::path& file, const std::string& journal);
};

class DamagedWithJournalTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<JournalLoss> {};

TEST_P(DamagedWithJournalTest, MainFileAndJournalAreKeptTogether) {
    const std::string journal = storeWithLiveJournal(file, 50);
    // Guards the setup: with an empty or missing journal the comparison further down would prove
    // nothing.
    ASSERT_GT(journal.size(), 4096u);
    // The store is closed by now and its journal folded in, so each way puts the saved journal
    // back beside an emptied or deleted main file.
    GetParam().apply(file, journal);

    SqlitePrefsStore store(file);
    const engine::PrefsHealth health = store.health();
    EXPECT_EQ(health.damage, GetParam().damage);
    ASSERT_FALSE(health.setAside.empty());
    // The journal must follow the main file under the matching name, so that SQLite can still pair
    // the two.
    EXPECT_EQ(readFile(health.setAside.string() + "-wal"), journal);
    // The emptied main file is moved as it was, with 0 bytes; in the deleted case there may be no
    // main file to keep.
    if (std::filesystem::exists(health.setAside)) EXPECT_EQ(std::filesystem::file_size(health.setAside), 0u);
    EXPECT_FALSE(store.hasKey("key1"));
    EXPECT_TRUE(health.writesReachFile());
    store.setInt("fresh", 1);
    EXPECT_EQ(SqlitePrefsStore(file).getInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DamagedWithJournalTest,
    ::testing::Values(JournalLoss{"emptied", "empty file",
                                  [](const std::filesystem::path& f, const std::string& journal) {
                                      writeFile(f, "");
                                      writeFile(f.string() + "-wal", journal);
                                  }},
                      JournalLoss{"deleted", "journal without its main file",
                                  [](const std::filesystem::path& f, const std::string& journal) {
                                      std::filesystem::remove(f);
                                      writeFile(f.string() + "-wal", journal);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, AfterASaveTheMainFileAloneHoldsEverything) {
    SqlitePrefsStore store(file);
    for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(150, 's'));
    store.save();
    // Written after the save and never checked in the copy, because it may exist only in the
    // journal.
    store.setString("after", "may be lost");

    // The journal is lost: only the main file as it is now survives.
    vorn_test::TempDir other;
    // Copied while the store is open and without its "-wal", so an entry that save() had left in
    // the journal would be missing here.
    std::filesystem::copy_file(file, other / "prefs.sqlite");
    SqlitePrefsStore copy(other / "prefs.sqlite");
    EXPECT_TRUE(copy.setAsideFile().empty());
    for (int i = 0; i < 300; ++i) ASSERT_EQ(copy.getString("key" + std::to_string(i)), std::string(150, 's'));
}

// --- a store that cannot be written is read, and its writes are held and retried ---

// Runs `check` as an unprivileged user when the tests run as root (root writes anything);
// `check` returns what went wrong, or nothing.
void expectUnprivileged(const std::filesystem::path& folder, std::string (*check)(const std::filesystem::path&)) {
    if (geteuid() != 0) {
        EXPECT_EQ(check(folder), "");
        return;
    }
    // The child runs as another user and must be able to create its files in this folder.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const std::string problem = check(folder);
        // Expectations recorded in the child would not reach the parent's test result, so the text
        // itself is sent. An empty text writes 0 bytes, which is not an error.
        if (write(report[1], problem.data(), problem.size()) < 0) _exit(4);
        _exit(problem.empty() ? 0 : 1);
    }
    // While the parent held this end open, the read loop would never see the end of the pipe.
    close(report[1]);
    std::string problem;
    char buffer[256];
    // Read to the end before waiting for the child; the other way round, a child blocked on a full
    // pipe and a waiting parent would hold each other up.
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, static_cast<size_t>(got));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not drop root";
    EXPECT_EQ(problem, "");
}

using Perms = std::filesystem::perms;

// The store is made unwritable one way, written to, then made writable again.
std::string unwritableThenWritable(const std::filesystem::path& folder, const std::filesystem::path& locked,
                                   Perms lockedPerms, Perms openPerms) {
    // The store gets a folder of its own so that this folder can be locked while the one above
    // stays open. The files are created by the user running the check, so the owner permissions
    // apply to it.
    const std::filesystem::path file = folder / "store" / "prefs.sqlite";
    std::filesystem::create_directories(file.parent_path());
    { SqlitePrefsStore store(file); store.setString("saved", "day 12"); }
    std::filesystem::permissions(locked, lockedPerms);
    {
        SqlitePrefsStore store(file);
        engine::PrefsHealth health = store.health();
        // The problem must be known right after opening, before a write has been tried.
        if (health.writes != engine::PrefsHealth::WriteProblem::ReadOnly)
            return "not reported read-only at open: " + std::to_string(static_cast<int>(health.writes)) + " " +
                   health.writeDetail + " " + health.damage;
        // Missing write permission is not damage: the file has to stay where it is.
        if (!health.setAside.empty() || std::filesystem::exists(file.string() + ".corrupt")) return "set aside";
        if (store.getString("saved") != "day 12") return "the stored entry cannot be read";
        // This write cannot reach the file, so it is held in memory and must hide the stored "day
        // 12" from reads.
        store.setString("saved", "day 13");
        store.save();
        if (store.durable() || store.health().writesReachFile()) return "a failed write looks durable";
        if (store.getString("saved") != "day 13") return "the held write is not read back";

        // Access returns while the same store stays open, so the held "day 13" has to be retried
        // without reopening.
        std::filesystem::permissions(locked, openPerms);
        store.setInt("next", 1);
        store.save();
        if (!store.health().writesReachFile()) return "the retry did not reach the file: " + store.health().writeDetail;
    }
    // Reads from disk in a new store, which proves that both the held write and the one made after
    // unlocking arrived.
    SqlitePrefsStore reopened(file);
    if (reopened.getString("saved") != "day 13" || reopened.getInt("next") != 1) return "the retried writes are missing";
    return {};
}

TEST_F(SqlitePrefsStoreTest, ReadOnlyFileIsReadAndWritesAreRetried) {
    expectUnprivileged(dir.path(), [](const std::filesystem::path& folder) {
        const auto file = folder / "store" / "prefs.sqlite";
        return unwritableThenWritable(folder, file, Perms::owner_read, Perms::owner_read | Perms::owner_write);
    });
}

TEST_F(SqlitePrefsStoreTest, ReadOnlyFolderIsReadAndWritesAreRetried) {
    expectUnprivileged(dir.path(), [](const std::filesystem::path& folder) {
        // The file itself stays writable here, but without write permission on the folder SQLite
        // cannot create its journal beside it.
        return unwritableThenWritable(folder, folder / "store", Perms::owner_read | Perms::owner_exec,
                                      Perms::owner_all);
    });
}

// Runs in a child. A private small file system that can be filled up is a full disk; where
// the tests may not mount one, a file size limit stands in (SQLite then sees a plain write
// failure rather than a full disk).
std::string fullDiskThenSpace(const std::filesystem::path& folder) {
    // By default, writing past the file size limit kills the process with this signal; ignored,
    // the write fails with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    const std::filesystem::path disk = folder / "disk";
    std::filesystem::create_directories(disk);
    // The steps depend on their order: a mount namespace of its own, then private propagation so
    // that the new mount does not spread outside, then the mount. If one fails, the rest are
    // skipped and the file size limit is used.
    const bool tmpfs = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") == 0;
    const std::filesystem::path file = disk / "prefs.sqlite";
    // Opened after the mount, since a file created earlier would lie hidden beneath it on the
    // ordinary disk.
    SqlitePrefsStore store(file);
    store.setString("small", "kept");
    store.save();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const std::filesystem::path filler = disk / "filler";
    if (tmpfs) {
        std::ofstream fill(filler, std::ios::binary);
        // Each block is flushed at once, so a lack of space ends the loop instead of being hidden
        // by the stream's buffer.
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) fill.flush();
    } else {
        // Files may not grow beyond the present size of the main file. Only the soft limit is
        // lowered; the hard one is kept so that the limit can be lifted again.
        const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(file)), limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return "cannot limit file sizes";
    }

    const std::string big(200000, 'b');
    store.setString("big", big);
    const auto problem = store.health().writes;
    if (problem == engine::PrefsHealth::WriteProblem::None) return "a failed write is not reported";
    if (tmpfs && problem != engine::PrefsHealth::WriteProblem::DiskFull)
        return "a full disk is reported as " + store.health().writeDetail;
    if (store.getString("big") != big || !store.hasKey("big")) return "the held write is not read back";
    // "small" is still in the file, so the held removal has to hide the stored entry.
    store.deleteKey("small");
    if (store.hasKey("small")) return "a held removal is not seen";
    // The disk is still full: a retry that fails must keep the problem reported and the held
    // changes in place.
    store.save();
    if (store.health().writesReachFile()) return "a retry on a full disk looks successful";

    if (tmpfs) std::filesystem::remove(filler);
    if (!tmpfs && setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot lift the limit";
    store.save();
    if (!store.health().writesReachFile()) return "the retry did not reach the file: " + store.health().writeDetail;
    // Both kinds of held change must have arrived: the large value and the removal of "small".
    SqlitePrefsStore reopened(file);
    if (reopened.getString("big") != big || reopened.hasKey("small")) return "the retried writes are missing";
    return {};
}

TEST_F(SqlitePrefsStoreTest, FullDiskIsReportedAndWritesAreRetried) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The child is used even for root, because the ignored signal, the size limit and the mount
    // namespace belong to the process and would affect later tests. They end with the child.
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const std::string problem = fullDiskThenSpace(dir.path());
        if (write(report[1], problem.data(), problem.size()) < 0) _exit(4);
        // The exit status is 0 even when a problem was found; the verdict is the text in the pipe,
        // and the status only shows that the child did not crash.
        _exit(0);
    }
    close(report[1]);
    std::string problem;
    char buffer[256];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, static_cast<size_t>(got));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(problem, "");
}

// --- read-only access, for looking at a player's store from outside ---

TEST_F(SqlitePrefsStoreTest, ReadOnlyAccessChangesNothing) {
    const std::string journal = storeWithLiveJournal(file, 30);
    // Closing removed the journal. Putting it back and deleting the "-shm" file gives a folder
    // like the one a killed writer leaves.
    writeFile(file.string() + "-wal", journal);
    std::filesystem::remove(file.string() + "-shm");
    const auto before = folderContents(dir.path());
    {
        SqlitePrefsStore store(file, SqlitePrefsStore::Access::ReadOnly);
        EXPECT_EQ(store.health().damage, "");
        EXPECT_EQ(store.getString("key29"), std::string(200, 'w'));  // only in the journal
        // Changes through read-only access are accepted without an error, but neither they nor
        // save() may touch the folder.
        store.setString("key29", "in memory only");
        store.deleteAll();
        store.save();
    }
    // Compared after the store is closed, so a journal folded in or a helper file left behind on
    // closing would be noticed too.
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST_F(SqlitePrefsStoreTest, ReadOnlyAccessReportsDamageAndLeavesIt) {
    const std::string journal = storeWithLiveJournal(file, 30);
    // Two kinds of damage, an empty main file and 3000 bytes that are no database, each beside a
    // full journal. The size in the failure message tells which one failed.
    for (const std::string& main : {std::string(), std::string(3000, 'x')}) {
        writeFile(file, main);
        writeFile(file.string() + "-wal", journal);
        const auto before = folderContents(dir.path());
        SqlitePrefsStore store(file, SqlitePrefsStore::Access::ReadOnly);
        EXPECT_NE(store.health().damage, "") << main.size();
        EXPECT_TRUE(store.setAsideFile().empty());
        // Compared while the store is still open, so not even a temporary file may appear beside
        // the damaged one.
        EXPECT_EQ(folderContents(dir.path()), before);
    }
    const std::filesystem::path absent = dir / "absent" / "prefs.sqlite";
    SqlitePrefsStore none(absent, SqlitePrefsStore::Access::ReadOnly);
    EXPECT_EQ(none.health().damage, "no preferences store");
    // Looking at a store that does not exist must not create its folder.
    EXPECT_FALSE(std::filesystem::exists(absent.parent_path()));
}

}  // namespace
