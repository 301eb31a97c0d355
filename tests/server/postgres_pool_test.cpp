// The PostgreSQL store's pool: a server never holds more database connections than it has
// workers, however many clients it serves at once, and every request is still answered.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "server/postgres_connection.h"
#include "server_process.h"
#include "test_database.h"

namespace vorn::server::testing {
namespace {

// Twelve client threads share a server with three workers, so requests have to queue. Meanwhile
// the main thread counts the server's sessions from the database side, 50 looks about 20 ms apart,
// and keeps the highest count.
TEST(PostgresPool, HoldsNoMoreConnectionsThanWorkers) {
    TempDir dir;
    TestDatabase database(Backend::Postgres, dir.path());
    ServerProcess server(dir.path(), {"--threads", "3", "--postgres", database.conninfo()});
    // Logging in with id -1 returns the id that the leaderboard requests below are sent with.
    int userId = server.post("login.php", Document{{"userIdDB", -1}, {"deviceId", "d"}})
                     .document["userIdDB"].get<int>();

    std::atomic<bool> stop{false};
    std::atomic<int> answered{0}, failed{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 12; ++i)
        clients.emplace_back([&] {
            while (!stop) {
                Reply reply = server.post("leaderboard.php", Document{{"userIdDB", userId}, {"type", 0}});
                (reply.status == 200 ? answered : failed)++;
            }
        });
    PgConnection observer(database.conninfo());
    std::int64_t most = 0;
    for (int look = 0; look < 50; ++look) {
        // Leaving out pg_backend_pid() keeps the observer's own session from being counted as one
        // of the server's.
        PgResult count = observer.run(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
            "AND application_name = 'vorn-server' AND pid <> pg_backend_pid()");
        most = std::max(most, count.integer(0, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The clients loop until this flag is set, so it has to come before the joins.
    stop = true;
    for (auto& client : clients) client.join();
    // The lower bounds keep the test from passing idly: more answers than clients, and at least
    // one session seen by the query.
    EXPECT_GT(answered, 12);
    EXPECT_EQ(failed, 0);
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 3);
}

}  // namespace
}  // namespace vorn::server::testing
