// Both stores on their own: user numbering, score ranking by window, schema versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/postgres_connection.h"
#include "server/postgres_storage.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

LoginFacts facts(std::int64_t claimed, const std::string& device, const std::string& gameUser) {
    LoginFacts f;
    f.claimedUserId = claimed;
    f.deviceId = device;
    f.gameUserId = gameUser;
    return f;
}

// Times around Wednesday 2026-12-23 (UTC): the month began on 12-01, the week on 12-21.
constexpr std::int64_t kOctober = 1790000000;
// The month starts at 1796083200 and the week at 1797811200, so this is 16800 s into the month and
// well before the week.
constexpr std::int64_t kEarlyDecember = 1796100000;
// This is 88800 s after the week began, which puts it on 12-22, inside both windows.
constexpr std::int64_t kThisWeek = 1797900000;
// Queries are given this moment as the present, so the windows do not shift with the day the test
// runs.
constexpr std::int64_t kNow = 1797950000;

class StorageTest : public StoreTest {
protected:
    // database belongs to StoreTest, the base class, and so exists before this initializer runs.
    // Each test has a fixture of its own; one test resets the pointer to open the store again.
    std::unique_ptr<Storage> store = database.open(8);

    std::int64_t newUser(const std::string& device) {
        return store->login(facts(-1, device, "none"), 0).id;
    }
    void score(std::int64_t user, double value, std::int64_t at) {
        store->addScore(ScoreSubmission{user, "p" + std::to_string(user), 1.0, value, "{}", 1, at});
    }
};

TEST_P(StorageTest, LoginNumbering) {
    const auto a = store->login(facts(-1, "dev-a", "none"), 100).id;
    const auto b = store->login(facts(-1, "dev-b", "G:b"), 100).id;

    struct Case {
        const char* name;
        LoginFacts facts;
        std::int64_t expected;  // 0: a fresh number
    };
    // The rows share one store and run in order. The fourth sends a's number and a's device along
    // with G:b and must still get b; the fifth shows that a number does not come into being by
    // being claimed.
    const Case cases[] = {
        {"claimed number", facts(a, "dev-x", "none"), a},
        {"known device, fresh install", facts(-1, "dev-a", "none"), a},
        {"known games id on new device", facts(-1, "dev-z", "G:b"), b},
        {"games id wins over claimed number", facts(a, "dev-a", "G:b"), b},
        {"number never handed out", facts(777, "dev-new", "none"), 0},
        {"device of a games account, signed out", facts(-1, "dev-b", "none"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto id = store->login(c.facts, 200).id;
        if (c.expected) EXPECT_EQ(id, c.expected);
        else EXPECT_TRUE(id != a && id != b && id != 777);
    }
    // A games id is attached once, to a user that had none, and then finds that user.
    auto c = store->login(facts(-1, "dev-c", "none"), 300).id;
    EXPECT_EQ(store->login(facts(c, "dev-c", "G:c"), 300).id, c);
    EXPECT_EQ(store->login(facts(-1, "dev-q", "G:c"), 300).id, c);
}

// presented has three meanings: nullopt from a client without secrets, "" from one that supports
// them but has none yet, and otherwise a digest to compare. issued is what the store should keep
// if it hands out a new one.
LoginFacts withSecret(LoginFacts f, std::optional<std::string> presented,
                      const std::string& issued = "new-digest") {
    f.presentedSecretHash = std::move(presented);
    f.newSecretHash = issued;
    return f;
}

TEST_P(StorageTest, SecretsDecideClaimsAndAccess) {
    const auto legacy = store->login(facts(-1, "dev-l", "none"), 100);
    EXPECT_FALSE(legacy.secretIssued);
    const auto holder = store->login(withSecret(facts(-1, "dev-h", "none"), "", "h1"), 100);
    EXPECT_TRUE(holder.secretIssued);

    struct Access {
        const char* name;
        std::int64_t user;
        std::optional<std::string> digest;
        UserAccess expected;
    };
    // These run before the claims, since those replace both users' digests. A user without a
    // secret is reached by sending no digest: h1 is refused for it, just as no digest is refused
    // for the holder.
    const Access accesses[] = {
        {"holder, its digest", holder.id, "h1", UserAccess::Granted},
        {"holder, no digest", holder.id, std::nullopt, UserAccess::Refused},
        {"holder, wrong digest", holder.id, "h2", UserAccess::Refused},
        {"holder, empty digest", holder.id, "", UserAccess::Refused},
        {"legacy, no digest", legacy.id, std::nullopt, UserAccess::Granted},
        {"legacy, some digest", legacy.id, "h1", UserAccess::Refused},
        {"never handed out", 777, "h1", UserAccess::Unknown},
    };
    for (const Access& a : accesses) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(store->userAccess(a.user, a.digest), a.expected);
    }

    struct Claim {
        const char* name;
        LoginFacts facts;
        std::int64_t expected;  // 0: a fresh number
        bool issued;
    };
    // dev-h with the wrong digest still reaches the holder, by its device, and gets new-digest in
    // place of h1, so the first row, which needs h1, has to stand before it. An old client can
    // name the legacy user from dev-z, but a client with secrets must come from dev-l to take it
    // over.
    const Claim claims[] = {
        {"holder's digest on another device", withSecret(facts(holder.id, "dev-x", "none"), "h1"),
         holder.id, false},
        {"wrong digest on another device", withSecret(facts(holder.id, "dev-x2", "none"), "h2"), 0,
         true},
        {"old client naming the holder", facts(holder.id, "dev-y", "none"), 0, false},
        {"wrong digest on the holder's device", withSecret(facts(holder.id, "dev-h", "none"), "h2"),
         holder.id, true},
        {"old client naming a legacy user", facts(legacy.id, "dev-z", "none"), legacy.id, false},
        {"new client naming a legacy user elsewhere",
         withSecret(facts(legacy.id, "dev-w", "none"), ""), 0, true},
        {"new client on the legacy user's device", withSecret(facts(legacy.id, "dev-l", "none"), ""),
         legacy.id, true},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.name);
        auto record = store->login(c.facts, 200);
        if (c.expected) EXPECT_EQ(record.id, c.expected);
        else EXPECT_TRUE(record.id != holder.id && record.id != legacy.id);
        EXPECT_EQ(record.secretIssued, c.issued);
    }
    // The upgraded legacy user now needs its secret.
    EXPECT_EQ(store->userAccess(legacy.id, std::nullopt), UserAccess::Refused);
    EXPECT_EQ(store->userAccess(legacy.id, "new-digest"), UserAccess::Granted);
    // A device keeps one secret: the holder's device took "new-digest" in place of "h1".
    EXPECT_EQ(store->userAccess(holder.id, "h1"), UserAccess::Refused);
}

TEST_P(StorageTest, ConcurrentLoginsFromManyThreads) {
    constexpr int kThreads = 8;
    constexpr int kLogins = 40;
    std::vector<std::vector<std::int64_t>> fresh(kThreads), shared(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads run. Each thread fills
        // its own rows, sized in advance, so the vectors need no lock.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLogins; ++i) {
                fresh[t].push_back(
                    store->login(facts(-1, "dev-" + std::to_string(t) + "-" + std::to_string(i),
                                       "none"), i).id);
                // Every thread's first login on one new device must find the same user.
                shared[t].push_back(store->login(facts(-1, "one-phone", "none"), i).id);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    std::set<std::int64_t> distinct, phone;
    for (int t = 0; t < kThreads; ++t) {
        distinct.insert(fresh[t].begin(), fresh[t].end());
        phone.insert(shared[t].begin(), shared[t].end());
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kLogins));
    ASSERT_EQ(phone.size(), 1u);
    EXPECT_EQ(distinct.count(*phone.begin()), 0u);
}

TEST_P(StorageTest, RankingUsesEachUsersBestInTheWindow) {
    std::int64_t u[4];
    for (int i = 0; i < 4; ++i) u[i] = newUser("dev" + std::to_string(i));
    score(u[0], 500, kOctober);  // best of all time, outside this month
    score(u[0], 100, kThisWeek);
    score(u[1], 300, kThisWeek);
    score(u[2], 300, kThisWeek + 1);  // ties rank after the earlier one
    score(u[3], 200, kEarlyDecember);  // this month, before this week
    score(u[3], -50, kThisWeek + 2);

    auto order = [&](LeaderboardType type) {
        std::vector<std::int64_t> ids;
        for (const auto& entry : store->topScores(type, kNow, 10)) ids.push_back(entry.userId);
        return ids;
    };
    using L = LeaderboardType;
    EXPECT_EQ(order(L::AllTime), (std::vector<std::int64_t>{u[0], u[1], u[2], u[3]}));
    // u[0] falls to last because its 500 lies outside the month and leaves 100, while u[3] keeps
    // its 200 from early December.
    EXPECT_EQ(order(L::ThisMonth), (std::vector<std::int64_t>{u[1], u[2], u[3], u[0]}));
    // Now u[3] has just -50 left, so u[0] with 100 passes it. The two 300s keep their order by
    // time in all three lists.
    EXPECT_EQ(order(L::ThisWeek), (std::vector<std::int64_t>{u[1], u[2], u[0], u[3]}));
    EXPECT_EQ(store->topScores(L::AllTime, kNow, 10)[0].score, 500);
    EXPECT_EQ(store->topScores(L::ThisWeek, kNow, 10)[2].score, 100);

    struct Rank {
        std::int64_t user;
        LeaderboardType type;
        std::int64_t expected;
    };
    for (const Rank& r : {Rank{u[0], L::AllTime, 1}, Rank{u[0], L::ThisMonth, 4},
                          Rank{u[0], L::ThisWeek, 3}, Rank{u[2], L::AllTime, 3},
                          Rank{u[3], L::ThisMonth, 3}, Rank{u[3], L::ThisWeek, 4}}) {
        auto mine = store->rankOf(r.user, r.type, kNow);
        ASSERT_TRUE(mine.has_value());
        EXPECT_EQ(mine->rank, r.expected) << "user " << r.user << " type " << int(r.type);
    }
    EXPECT_EQ(store->rankOf(u[3], L::ThisMonth, kNow)->score, 200);
    // Next year nobody has a score this week or month; all time stays.
    EXPECT_FALSE(store->rankOf(u[0], L::ThisWeek, kNow + 400 * 86400).has_value());
    EXPECT_TRUE(store->rankOf(u[0], L::AllTime, kNow + 400 * 86400).has_value());
    EXPECT_EQ(store->topScores(L::AllTime, kNow, 2).size(), 2u);
}

// The kept counts against a ranking computed the plain way, over scores that spread across
// many buckets: negatives, fractions, ties, values far apart and repeated submissions.
TEST_P(StorageTest, RanksFromBucketCountsMatchAPlainRanking) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::int64_t> users;
    for (int i = 0; i < 120; ++i) users.push_back(newUser("r" + std::to_string(i)));
    // Several values lie on or just beside powers of two, and two are so large that a double no
    // longer holds fractions. Drawn one time in four, they also produce many ties.
    const double kinds[] = {0, -3.5, 1023.75, 1024, 2047.999, -1024.5, 1e17, -1e17};
    struct Sent {
        std::int64_t user;
        double value;
        int order;
    };
    std::vector<Sent> sent;
    for (int n = 0; n < 360; ++n) {
        std::int64_t user = users[random() % users.size()];
        // The cast to int comes before the subtraction, as the generator's unsigned result would
        // wrap. The other draws run from -1500 to 2999.5 in halves.
        double value = random() % 4 == 0 ? kinds[random() % 8]
                                         : static_cast<double>(int(random() % 9000) - 3000) / 2;
        // One shared time for all scores means that equal values can be ordered by arrival alone,
        // which n records.
        score(user, value, kThisWeek);
        sent.push_back({user, value, n});
    }
    // Each user's best (the earliest of equal bests), then best first, ties to the earlier.
    std::map<std::int64_t, Sent> best;
    for (const Sent& s : sent) {
        auto it = best.find(s.user);
        // Strictly greater keeps the first of a user's equal bests, since that decides the user's
        // place in a tie.
        if (it == best.end() || s.value > it->second.value) best[s.user] = s;
    }
    std::vector<Sent> ranked;
    for (const auto& [user, s] : best) ranked.push_back(s);
    std::sort(ranked.begin(), ranked.end(), [](const Sent& a, const Sent& b) {
        return a.value != b.value ? a.value > b.value : a.order < b.order;
    });

    // The limit is above the 120 users, so nothing is cut. Users who drew no score belong in
    // neither list.
    auto top = store->topScores(LeaderboardType::AllTime, kNow, 1000);
    ASSERT_EQ(top.size(), ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        SCOPED_TRACE("rank " + std::to_string(i + 1));
        EXPECT_EQ(top[i].userId, ranked[i].user);
        // The comparison is exact: fractions and 1e17 must come back from the store unrounded.
        EXPECT_EQ(top[i].score, ranked[i].value);
        // All scores fall in this week, so both windows must give the same rank.
        for (LeaderboardType type : {LeaderboardType::AllTime, LeaderboardType::ThisWeek}) {
            auto mine = store->rankOf(ranked[i].user, type, kNow);
            ASSERT_TRUE(mine.has_value());
            EXPECT_EQ(mine->rank, static_cast<std::int64_t>(i + 1));
        }
    }
}

TEST_P(StorageTest, SavedProfileAndTestModeAreKeptAcrossOpens) {
    std::int64_t id = newUser("dev");
    EXPECT_TRUE(store->savePermanent(id, R"({"gold":"5"})", 10500, 2));
    // id + 100 was not handed out. The save must report that and not create the user, which
    // userExists checks after reopening.
    EXPECT_FALSE(store->savePermanent(id + 100, R"({"gold":"6"})", 10500, 2));
    store->setTestMode(id, true);
    // The first store has to be gone before the second opens, so that the values come from what
    // was kept and not from the object's memory.
    store.reset();
    auto reopened = database.open();
    EXPECT_TRUE(reopened->userExists(id));
    EXPECT_FALSE(reopened->userExists(id + 100));
    UserRecord again = reopened->login(facts(id, "dev", "none"), 3);
    EXPECT_EQ(again.permanent, R"({"gold":"5"})");
    EXPECT_TRUE(again.testMode);
}

INSTANTIATE_TEST_SUITE_P(Stores, StorageTest, kBothBackends, backendName);

class SqliteSchema : public ::testing::Test {
protected:
    std::string dbPath() const { return (dir.path() / "server.db").string(); }
    TempDir dir;
};

TEST_F(SqliteSchema, IsVersionedAndANewerFileIsRefused) {
    { SqliteStorage store(dbPath()); }
    {
        SqliteConnection raw(dbPath());
        auto version = raw.prepare("PRAGMA user_version");
        ASSERT_TRUE(version.step());
        EXPECT_EQ(version.integer(0), SqliteStorage::schemaVersion());
        raw.execScript("PRAGMA user_version = 99");
    }
    EXPECT_THROW(SqliteStorage{dbPath()}, std::runtime_error);
}

// A file from before the leaderboard rows gets them from its scores when it is opened.
TEST_F(SqliteSchema, LeaderboardRowsAreBuiltFromOlderScores) {
    std::int64_t a, b;
    {
        SqliteStorage store(dbPath());
        a = store.login(facts(-1, "a", "none"), 0).id;
        b = store.login(facts(-1, "b", "none"), 0).id;
        // a's best moves from 40 to 90 and b has 70, so the rebuilt rows have to pick a best and
        // not merely copy the first score.
        store.addScore(ScoreSubmission{a, "A", 1, 40, "{}", 1, kOctober});
        store.addScore(ScoreSubmission{b, "B", 1, 70, "{}", 1, kThisWeek});
        store.addScore(ScoreSubmission{a, "A", 1, 90, "{}", 1, kThisWeek});
    }
    {
        SqliteConnection raw(dbPath());
        // Takes the file back to the state before these tables: the scores stay, the derived rows
        // go and the version says 3, so the next open has to build them again.
        raw.execScript("DROP TABLE leaderboard_best; DROP TABLE leaderboard_counts; "
                       "PRAGMA user_version = 3");
    }
    SqliteStorage store(dbPath());
    auto week = store.topScores(LeaderboardType::ThisWeek, kNow, 10);
    ASSERT_EQ(week.size(), 2u);
    EXPECT_EQ(week[0].userId, a);
    EXPECT_EQ(store.rankOf(b, LeaderboardType::ThisWeek, kNow)->rank, 2);
    EXPECT_EQ(store.rankOf(a, LeaderboardType::AllTime, kNow)->score, 90);
}

class PostgresSchema : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir, whose path it takes, as members are built in this order.
    TestDatabase database{Backend::Postgres, dir.path()};
};

TEST_F(PostgresSchema, IsVersionedOnceForManyOpenersAndANewerOneIsRefused) {
    // Instances starting together: each step runs once, nobody fails.
    std::vector<std::thread> openers;
    // Shared by the four threads. An exception leaving a thread would end the process, so each is
    // caught and counted here.
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i)
        openers.emplace_back([&] {
            try {
                PostgresStorage store(database.conninfo(), 1);
            } catch (const std::exception&) {
                ++failures;
            }
        });
    for (auto& opener : openers) opener.join();
    EXPECT_EQ(failures, 0);
    {
        PgConnection raw(database.conninfo());
        PgResult version = raw.run("SELECT version FROM vorn_schema");
        // There must be one row after four openers; a version row inserted twice would show up
        // here.
        ASSERT_EQ(version.rows(), 1);
        EXPECT_EQ(version.integer(0, 0), PostgresStorage::schemaVersion());
        raw.run("UPDATE vorn_schema SET version = 99");
    }
    EXPECT_THROW(PostgresStorage(database.conninfo(), 1), std::runtime_error);
}

}  // namespace
}  // namespace vorn::server::testing
