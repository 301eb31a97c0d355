// The operator's backup and restore of the PostgreSQL store as server/README.md gives them:
// pg_dump of a running community, pg_restore into an empty database, and a server on the
// restored one serves the same players.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "server_process.h"
#include "test_database.h"

namespace vorn::server::testing {
namespace {

Document login(const std::string& device) {
    return Document{{"userIdDB", -1},   {"deviceId", device}, {"gameUserId", "G:ayla"},
                    {"username", "Ayla"}, {"platform", 2},      {"appVersion", 10500}};
}

TEST(PostgresBackup, ARestoredDumpServesTheSamePlayers) {
    TempDir dir;
    TestDatabase live(Backend::Postgres, dir.path());
    TestDatabase restored(Backend::Postgres, dir.path());
    const Document permanent = {{"gold", "130"}, {"owned", {{"hat_red", true}}}};
    int userId = 0;
    {
        ServerProcess server(dir.path(), {"--postgres", live.conninfo()});
        userId = server.post("login.php", login("phone-1")).document["userIdDB"].get<int>();
        ASSERT_EQ(server.post("saveData.php", Document{{"userIdDB", userId}, {"appVersion", 10500},
                                                       {"permanent", permanent}}).status, 200);
        ASSERT_EQ(server.post("sendScore.php",
                              Document{{"userIdDB", userId}, {"username", "Ayla"},
                                       {"votesRatio", 42.5}, {"score", 4250},
                                       {"partyData", {{"party", "BYP"}}}}).status, 200);
        // Taken while the server runs, as the README says it may be.
        const std::string dump = (dir.path() / "vorn.dump").string();
        ASSERT_EQ(std::system(("pg_dump --format=custom --file='" + dump + "' '" + live.conninfo() + "'").c_str()), 0);
        ASSERT_EQ(std::system(("pg_restore --exit-on-error --dbname='" + restored.conninfo() + "' '" + dump + "'").c_str()), 0);
    }
    EXPECT_EQ(restored.storedState(), live.storedState());

    ServerProcess server(dir.path(), {"--postgres", restored.conninfo()});
    Reply back = server.post("login.php", login("phone-2"));
    ASSERT_EQ(back.status, 200) << back.body;
    EXPECT_EQ(back.document["userIdDB"], userId);
    EXPECT_EQ(back.document["setFromDB"], 1);
    EXPECT_EQ(back.document["permanent"], permanent);
    Reply board = server.post("leaderboard.php", Document{{"userIdDB", userId}, {"type", 0}});
    ASSERT_EQ(board.status, 200) << board.body;
    EXPECT_EQ(board.document["me"]["rank"], 1);
    EXPECT_EQ(board.document["users"][0]["score"], 4250.0);
    // Numbering goes on after the restored users.
    Reply other = server.post("login.php", Document{{"userIdDB", -1}, {"deviceId", "phone-3"}});
    EXPECT_GT(other.document["userIdDB"].get<int>(), userId);
}

}  // namespace
}  // namespace vorn::server::testing
