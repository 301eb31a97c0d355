// The SQLite store on its own: user numbering, score ranking by window, schema versions.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"
#include "server_process.h"

namespace vorn::server::testing {
namespace {

// A claim of -1 means no number and "none" means no games id. The secret fields keep their
// defaults, which is how a client that knows nothing of secrets logs in.
LoginFacts facts(std::int64_t claimed, const std::string& device, const std::string& gameUser) {
    LoginFacts f;
    f.claimedUserId = claimed;
    f.deviceId = device;
    f.gameUserId = gameUser;
    return f;
}

class SqliteStorageTest : public ::testing::Test {
protected:
    // The path is the same on each call, so a test can close the store and open the same file
    // again. The fixture, and with it dir, is built anew for each test.
    std::string dbPath() const { return (dir.path() / "store.db").string(); }
    TempDir dir;
};

TEST_F(SqliteStorageTest, LoginNumbering) {
    SqliteStorage store(dbPath());
    const auto a = store.login(facts(-1, "dev-a", "none"), 100).id;
    const auto b = store.login(facts(-1, "dev-b", "G:b"), 100).id;

    struct Case {
        const char* name;
        LoginFacts facts;
        std::int64_t expected;  // 0: a fresh number
    };
    // The rows run in order on one store, and a login may leave something behind for the next.
    // dev-b belongs to the account of G:b, so naming the device without the games id must lead to
    // a fresh user, not to b.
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
        auto id = store.login(c.facts, 200).id;
        if (c.expected) EXPECT_EQ(id, c.expected);
        else EXPECT_TRUE(id != a && id != b && id != 777);
    }
    // A games id is attached once, to a user that had none, and then finds that user.
    auto c = store.login(facts(-1, "dev-c", "none"), 300).id;
    // c has no games id yet, so this login attaches G:c to it. The next one comes from an unknown
    // device and claims nothing, so it can find c through G:c alone.
    EXPECT_EQ(store.login(facts(c, "dev-c", "G:c"), 300).id, c);
    EXPECT_EQ(store.login(facts(-1, "dev-q", "G:c"), 300).id, c);
}

// For presented, nullopt is a client that does not mention secrets, an empty string one that does
// but holds none, and anything else the digest it holds. issued is the digest the store keeps if
// it gives out a new secret.
LoginFacts withSecret(LoginFacts f, std::optional<std::string> presented,
                      const std::string& issued = "new-digest") {
    f.presentedSecretHash = std::move(presented);
    f.newSecretHash = issued;
    return f;
}

TEST_F(SqliteStorageTest, SecretsDecideClaimsAndAccess) {
    SqliteStorage store(dbPath());
    const auto legacy = store.login(facts(-1, "dev-l", "none"), 100);
    EXPECT_FALSE(legacy.secretIssued);
    const auto holder = store.login(withSecret(facts(-1, "dev-h", "none"), "", "h1"), 100);
    EXPECT_TRUE(holder.secretIssued);

    struct Access {
        const char* name;
        std::int64_t user;
        std::optional<std::string> digest;
        UserAccess expected;
    };
    // These checks must come before the logins below, which replace the digests of both users. An
    // empty digest is refused like a wrong one, and a number that was not handed out is Unknown,
    // not Refused.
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
        EXPECT_EQ(store.userAccess(a.user, a.digest), a.expected);
    }

    struct Claim {
        const char* name;
        LoginFacts facts;
        std::int64_t expected;  // 0: a fresh number
        bool issued;
    };
    // Order matters: the first row needs h1 still valid, and the fourth replaces it. The right
    // digest is enough from another device, while a wrong one falls back on the device: dev-h
    // still gets holder.id, with a new secret, but dev-x2 gets a fresh user.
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
        auto record = store.login(c.facts, 200);
        if (c.expected) EXPECT_EQ(record.id, c.expected);
        else EXPECT_TRUE(record.id != holder.id && record.id != legacy.id);
        EXPECT_EQ(record.secretIssued, c.issued);
    }
    // The upgraded legacy user now needs its secret.
    EXPECT_EQ(store.userAccess(legacy.id, std::nullopt), UserAccess::Refused);
    EXPECT_EQ(store.userAccess(legacy.id, "new-digest"), UserAccess::Granted);
    // A device keeps one secret: the holder's device took "new-digest" in place of "h1".
    EXPECT_EQ(store.userAccess(holder.id, "h1"), UserAccess::Refused);
}

TEST_F(SqliteStorageTest, ConcurrentLoginsFromManyThreads) {
    SqliteStorage store(dbPath());
    constexpr int kThreads = 8;
    constexpr int kLogins = 40;
    // Each thread appends to its own inner vectors, and the outer ones are sized beforehand, so no
    // lock is needed; the results are read after the joins.
    std::vector<std::vector<std::int64_t>> fresh(kThreads), shared(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLogins; ++i) {
                fresh[t].push_back(
                    store.login(facts(-1, "dev-" + std::to_string(t) + "-" + std::to_string(i),
                                      "none"), i).id);
                // Every thread's first login on one new device must find the same user.
                shared[t].push_back(store.login(facts(-1, "one-phone", "none"), i).id);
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
    // This is an ASSERT because the next line reads *phone.begin(), which needs a non-empty set.
    // The 8 x 40 = 320 logins on one device must give one user, apart from the 320 of the other
    // devices.
    ASSERT_EQ(phone.size(), 1u);
    EXPECT_EQ(distinct.count(*phone.begin()), 0u);
}

TEST_F(SqliteStorageTest, RankingUsesEachUsersBestInTheWindow) {
    SqliteStorage store(dbPath());
    std::int64_t u[4];
    for (int i = 0; i < 4; ++i)
        u[i] = store.login(facts(-1, "dev" + std::to_string(i), "none"), 0).id;
    auto score = [&](std::int64_t user, double value, std::int64_t at) {
        store.addScore(ScoreSubmission{user, "p" + std::to_string(user), 1.0, value, "{}", 1, at});
    };
    score(u[0], 500, 10);   // old, best of all time
    score(u[0], 100, 1000);
    score(u[1], 300, 1000);
    score(u[2], 300, 1001);  // ties rank after the earlier one
    score(u[3], -50, 1002);

    auto all = store.topScores(0, 10);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].userId, u[0]);
    EXPECT_EQ(all[0].score, 500);
    EXPECT_EQ(all[1].userId, u[1]);
    EXPECT_EQ(all[2].userId, u[2]);
    EXPECT_EQ(all[3].userId, u[3]);

    // From time 500 on, the 500 scored at 10 no longer counts and u[0] is left with 100, behind
    // the two 300s and ahead of -50: rank 3, index 2.
    auto recent = store.topScores(500, 10);
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[2].userId, u[0]);
    EXPECT_EQ(recent[2].score, 100);
    EXPECT_EQ(store.rankOf(u[0], 500)->rank, 3);
    EXPECT_EQ(store.rankOf(u[2], 0)->rank, 3);
    // No score is that late, so the user has no rank at all rather than a last place.
    EXPECT_FALSE(store.rankOf(u[0], 5000).has_value());
    EXPECT_EQ(store.topScores(0, 2).size(), 2u);
}

TEST_F(SqliteStorageTest, SchemaIsVersionedAndKeptAcrossOpens) {
    std::int64_t id;
    {
        // The inner scopes close the store before the file is opened again, so what is read back
        // comes from the file and not from the first object.
        SqliteStorage store(dbPath());
        id = store.login(facts(-1, "dev", "none"), 1).id;
        store.savePermanent(id, R"({"gold":"5"})", 10500, 2);
    }
    {
        SqliteStorage reopened(dbPath());
        EXPECT_TRUE(reopened.userExists(id));
        EXPECT_EQ(reopened.login(facts(id, "dev", "none"), 3).permanent, R"({"gold":"5"})");
    }
    {
        SqliteConnection raw(dbPath());
        auto version = raw.prepare("PRAGMA user_version");
        ASSERT_TRUE(version.step());
        EXPECT_EQ(version.integer(0), SqliteStorage::schemaVersion());
        raw.execScript("PRAGMA user_version = 99");
    }
    // The file now claims a version newer than this code knows, so opening must fail. The braces
    // matter: with parentheses the statement would declare a function called dbPath and construct
    // nothing.
    EXPECT_THROW(SqliteStorage{dbPath()}, std::runtime_error);
}

}  // namespace
}  // namespace vorn::server::testing
