// PostgreSQL restarted under load: while it is down every request that needs it answers 503
// (never 500, never a hang), the server's pool reconnects by itself once it is back, and every
// save or score the server acknowledged is in the database afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/postgres_connection.h"
#include "tests/server/server_process.h"
#include "tests/server/test_database.h"

namespace {

using namespace std::chrono_literals;
using vorn::server::PgConnection;
using vorn::server::PgResult;
using vorn::server::testing::Document;
using vorn::server::testing::PostgresCluster;
using vorn::server::testing::rawRequest;
using vorn::server::testing::ServerProcess;
using vorn::server::testing::TempDir;

// One Tally per kind of request, shared by all eight client threads, so its counters are atomic
// and need no lock.
struct Tally {
    std::atomic<int> acknowledged{0};
    std::atomic<int> unavailable{0};  // 503
    std::atomic<int> other{0};        // any other answer, or none
};

void count(Tally& tally, int status) {
    if (status == 200) ++tally.acknowledged;
    else if (status == 503) ++tally.unavailable;
    else ++tally.other;
}

TEST(PostgresRestart, OutageAnswers503ThePoolReconnectsAndNothingAcknowledgedIsLost) {
    TempDir dir;
    // A cluster of this test's own: the shared one must not go down under other tests.
    PostgresCluster cluster(dir.path() / "cluster.state");
    // The temporary connection goes to the cluster's default database, since vorn does not exist
    // until this statement has run, and it is gone before the server is started on vorn.
    PgConnection(cluster.conninfo()).execScript("CREATE DATABASE vorn");
    ServerProcess server(dir.path(), {"--threads", "16", "--postgres", cluster.conninfo("vorn")});

    constexpr int kSavers = 8;
    // Each saver gets a user of its own. No two threads then write the same user's save, which is
    // what makes "last acknowledged" comparable with the stored row.
    std::vector<long long> users(kSavers);
    for (int i = 0; i < kSavers; ++i) {
        auto reply = server.post("login.php", Document{{"userIdDB", -1}, {"deviceId", "saver-" + std::to_string(i)}});
        ASSERT_EQ(reply.status, 200) << reply.body;
        users[i] = reply.document["userIdDB"].get<long long>();
    }

    std::atomic<bool> stop{false};
    std::atomic<bool> restarted{false};
    Tally saves, scores;
    // Plain ints are enough here: thread i touches just element i, the vectors are sized before
    // the threads start, and the main thread reads them after the joins.
    std::vector<int> lastAcknowledged(kSavers, 0);
    std::vector<int> acknowledgedAfterRestart(kSavers, 0);
    std::vector<std::vector<int>> acknowledgedScores(kSavers);
    std::vector<std::thread> clients;
    for (int i = 0; i < kSavers; ++i) {
        // The index is captured by value because the loop variable moves on. Everything else is
        // shared by reference, so the threads must be joined before these locals go away.
        clients.emplace_back([&, i] {
            // Gold rises every round whatever the answers were, so a value identifies one save and
            // one score of its user. If save 41 gets 503 and save 42 gets 200, lastAcknowledged
            // goes from 40 to 42.
            for (int gold = 1; !stop; ++gold) {
                auto saved = server.post("saveData.php",
                                         Document{{"userIdDB", users[i]}, {"appVersion", 10500},
                                                  {"permanent", {{"gold", std::to_string(gold)}}}});
                count(saves, saved.status);
                if (saved.status == 200) {
                    lastAcknowledged[i] = gold;
                    // Counts by when the answer arrives: a save sent during the outage but
                    // answered after resume() returned is included.
                    if (restarted) ++acknowledgedAfterRestart[i];
                }
                auto scored = server.post("sendScore.php",
                                          Document{{"userIdDB", users[i]}, {"username", "s"},
                                                   {"votesRatio", 1.0}, {"score", gold},
                                                   {"partyData", Document::object()}});
                count(scores, scored.status);
                if (scored.status == 200) acknowledgedScores[i].push_back(gold);
            }
        });
    }

    std::this_thread::sleep_for(1s);
    cluster.pause();
    // The outage lasts at least one second, 300 ms before the health request and 700 ms after it,
    // so the savers keep sending into it.
    std::this_thread::sleep_for(300ms);
    auto health = rawRequest(server.port(), "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(health.status, 503) << "health while the database is down";
    std::this_thread::sleep_for(700ms);
    cluster.resume();
    restarted = true;
    std::this_thread::sleep_for(1500ms);
    // Each client finishes the round it is in before it sees the flag, so the result vectors are
    // complete once the joins return.
    stop = true;
    for (auto& client : clients) client.join();

    EXPECT_GT(saves.unavailable + scores.unavailable, 0) << "no request met the outage";
    EXPECT_EQ(saves.other, 0) << "answers other than 200 and 503";
    EXPECT_EQ(scores.other, 0) << "answers other than 200 and 503";
    for (int i = 0; i < kSavers; ++i)
        EXPECT_GT(acknowledgedAfterRestart[i], 0) << "saver " << i << " never got through again";

    // The last request of each client was acknowledged, so its save is the stored one, and
    // every acknowledged score is a row.
    PgConnection db(cluster.conninfo("vorn"));
    for (int i = 0; i < kSavers; ++i) {
        PgResult stored = db.run("SELECT permanent FROM users WHERE id = $1",
                                 vorn::server::PgParams().add(static_cast<std::int64_t>(users[i])));
        ASSERT_EQ(stored.rows(), 1);
        EXPECT_EQ(Document::parse(stored.text(0, 0))["gold"], std::to_string(lastAcknowledged[i]))
            << "saver " << i;
        PgResult rows = db.run("SELECT score FROM scores WHERE user_id = $1",
                               vorn::server::PgParams().add(static_cast<std::int64_t>(users[i])));
        // The check runs one way: each acknowledged score must be among the rows. Extra rows, such
        // as a score that was stored although its answer was not 200, do not fail it.
        std::set<int> kept;
        for (int row = 0; row < rows.rows(); ++row) kept.insert(static_cast<int>(rows.real(row, 0)));
        for (int gold : acknowledgedScores[i])
            EXPECT_TRUE(kept.count(gold)) << "acknowledged score " << gold << " of saver " << i << " is missing";
    }
    RecordProperty("answered_503", saves.unavailable + scores.unavailable);
}

}  // namespace
