// vorn-tool move-to-postgres: a populated SQLite file moved into PostgreSQL, every row checked,
// and the moved community served from there as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "server/postgres_connection.h"
#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"
#include "tests/server/server_process.h"
#include "tests/server/test_database.h"

namespace vorn::server::testing {
namespace {

// The status stays -1 when the command could not be started or did not exit normally.
struct ToolRun {
    std::string output;  // stdout and stderr
    int status = -1;
};

// Runs the tool and waits for it. Its error output is joined to the normal output, so the tests
// can look for a message without knowing which stream carried it; extra goes to the shell unquoted
// and may hold several options.
ToolRun moveTool(const std::string& file, const std::string& conninfo, const std::string& extra = "") {
    ToolRun result;
    std::string line = std::string("'") + VORN_TOOL_PATH + "' move-to-postgres '" + file + "' '" +
                       conninfo + "' " + extra + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Only called after the output has been read to its end, so the tool cannot be cut off while
    // writing. pclose waits for the process and returns its wait status, from which the exit code
    // is unpacked.
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The facts of one phone logging in; the tests pass -1 as the claimed number for a phone that has
// none yet. The new secret's digest is built from the device name, which is how a later check can
// present "digest-of-phone-a" for the first user.
LoginFacts facts(std::int64_t claimed, const std::string& device, const std::string& gameUser,
                 std::optional<std::string> secret = std::nullopt) {
    LoginFacts f;
    f.claimedUserId = claimed;
    f.deviceId = device;
    f.gameUserId = gameUser;
    f.username = "Ayla";
    f.presentedSecretHash = secret;
    f.newSecretHash = "digest-of-" + device;
    return f;
}

constexpr std::int64_t kNow = 1797950000;  // a Wednesday; the scores fall in its week

// Starts each test with a filled SQLite file and a PostgreSQL target. The rows are written through
// the real SQLite storage, so the tool meets the file as the server leaves it.
class MoveToPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        // A local object: the store is destroyed when SetUp returns, before a test starts the tool
        // on the same file.
        SqliteStorage store(file());
        ayla = store.login(facts(-1, "phone-a", "G:ayla", ""), kNow - 100).id;
        baran = store.login(facts(-1, "phone-b", "none"), kNow - 90).id;
        cem = store.login(facts(-1, "phone-c", "none"), kNow - 80).id;
        // Texts with everything a bulk copy must carry through: tabs, line breaks, backslashes,
        // quotes, Turkish letters.
        store.savePermanent(ayla, "{\"gold\":\"7\",\"note\":\"a\\tb\\nc \\\\ \\\" \xC5\x9F\xC4\xB1\"}",
                            10500, kNow - 50);
        store.savePermanent(baran, "{\"gold\":\"1\"}", 10400, kNow - 40);
        store.setTestMode(baran, true);
        // In doubles 0.1 + 0.2 is 0.30000000000000004, which needs 17 digits. A copy that printed
        // fewer would arrive as another number and fail the exact comparison of votesRatio. The
        // name carries a tab for the same reason as the texts above.
        store.addScore(ScoreSubmission{ayla, "Ayla\tK", 0.1 + 0.2, 4250, "{\"party\":\"BYP\"}", 10500, kNow - 30});
        // The second score added, so its row has id 2; the test of the check changes this row.
        store.addScore(ScoreSubmission{baran, "Baran", 41.5, 6100.25, "{}", 10500, kNow - 20});
        store.addScore(ScoreSubmission{cem, "Cem", 12, -300, "{}", 10400, kNow - 10});
        store.addScore(ScoreSubmission{ayla, "Ayla", 44, 7000, "{}", 10500, kNow - 5});
        invitation = store.addInvitation(cem, "envelope\\with\nlines", kNow - 3);
        // The second variable is an empty text, which must still arrive as a row of its own and
        // not be dropped.
        store.setCloudVariables("G:ayla", {{"cloud_pemanent", "AAA\tB"}, {"cloud_save_slot_1", ""}}, kNow);
        store.submitGamesScore("period_score", "G:ayla", "Ayla", 4250, kNow);
    }

    std::string file() const { return (dir.path() / "community.db").string(); }

    TempDir dir;
    // Members are built in the order they are declared and destroyed in reverse: target is set up
    // from the path of dir, so dir has to stay above it.
    TestDatabase target{Backend::Postgres, dir.path()};
    std::int64_t ayla = 0, baran = 0, cem = 0, invitation = 0;
};

TEST_F(MoveToPostgres, CopiesEveryRowChecksItAndServesTheCommunityAsBefore) {
    ToolRun moved = moveTool(file(), target.conninfo());
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_NE(moved.output.find("copied users"), std::string::npos) << moved.output;
    EXPECT_NE(moved.output.find("every row checked"), std::string::npos) << moved.output;

    // The source is opened again next to the target, and the same questions are put to both; most
    // expectations compare the two answers and need no figures written out.
    SqliteStorage before(file());
    PostgresStorage after(target.conninfo(), 2);
    // The games account on a new phone finds its number and profile.
    UserRecord found = after.login(facts(-1, "phone-new", "G:ayla"), kNow);
    EXPECT_EQ(found.id, ayla);
    // The login is made on the source as well, so both stores have handled the same request when
    // the profiles are compared.
    EXPECT_EQ(found.permanent, before.login(facts(-1, "phone-new", "G:ayla"), kNow).permanent);
    // Secrets, test mode, invitations and the cloud stand-in came along.
    EXPECT_EQ(after.userAccess(ayla, "digest-of-phone-a"), UserAccess::Granted);
    EXPECT_EQ(after.userAccess(ayla, std::nullopt), UserAccess::Refused);
    EXPECT_TRUE(after.login(facts(baran, "phone-b", "none"), kNow).testMode);
    EXPECT_EQ(after.invitationGame(invitation), before.invitationGame(invitation));
    EXPECT_EQ(after.cloudVariables("G:ayla"), before.cloudVariables("G:ayla"));
    EXPECT_EQ(after.gamesScoreOf("period_score", "G:ayla")->score, 4250);
    for (auto type : {LeaderboardType::AllTime, LeaderboardType::ThisMonth, LeaderboardType::ThisWeek}) {
        auto a = after.topScores(type, kNow, 10), b = before.topScores(type, kNow, 10);
        ASSERT_EQ(a.size(), b.size());
        // Compared place by place, so the order of the board counts as well as its rows.
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].userId, b[i].userId);
            EXPECT_EQ(a[i].username, b[i].username);
            // Exact equality on purpose: the doubles must come through the move without any
            // rounding.
            EXPECT_EQ(a[i].votesRatio, b[i].votesRatio);
            EXPECT_EQ(a[i].score, b[i].score);
        }
        for (auto user : {ayla, baran, cem}) EXPECT_EQ(after.rankOf(user, type, kNow)->rank, before.rankOf(user, type, kNow)->rank);
    }
    // Numbers handed out from now on follow the moved ones.
    EXPECT_GT(after.login(facts(-1, "phone-z", "none"), kNow).id, cem);
    // Inserting rows with explicit ids does not advance a PostgreSQL sequence. A move that left
    // one at its start would hand out a low number that is already taken.
    EXPECT_GT(after.addInvitation(cem, "x", kNow), invitation);
}

TEST_F(MoveToPostgres, RefusesADatabaseThatHoldsUsersAndLeavesItAsItWas) {
    {
        // The inner block closes this connection before the state is recorded and the tool runs.
        PostgresStorage busy(target.conninfo(), 1);
        busy.login(facts(-1, "someone", "none"), kNow);
    }
    // Taken after the login and before the tool, so the comparison at the end covers just what the
    // refused move might have written.
    const std::string state = target.storedState();
    ToolRun refused = moveTool(file(), target.conninfo());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("holds users already"), std::string::npos) << refused.output;
    EXPECT_EQ(target.storedState(), state);
}

TEST_F(MoveToPostgres, TheCheckNamesARowThatDiffers) {
    ASSERT_EQ(moveTool(file(), target.conninfo()).status, 0);
    // The check passes on the untouched copy first; the failure further down can then only come
    // from the two edits.
    ASSERT_EQ(moveTool(file(), target.conninfo(), "--check-only").status, 0);
    PgConnection db(target.conninfo());
    // Row 2 goes from 6100.25 to 6101.25. Both have an exact binary form, so the message can be
    // matched digit for digit.
    db.run("UPDATE scores SET score = score + 1 WHERE id = 2");
    db.run("DELETE FROM cloud_variables WHERE name = 'cloud_save_slot_1'");
    ToolRun checked = moveTool(file(), target.conninfo(), "--check-only");
    EXPECT_EQ(checked.status, 1);
    // The source's value stands first, the target's second. The changed score and the missing
    // variable are both expected from one run, so the check must not stop at the first difference
    // it finds.
    EXPECT_NE(checked.output.find("scores id=2: score 6100.25 != 6101.25"), std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("cloud_variables player_id=G:ayla name=cloud_save_slot_1: missing"),
              std::string::npos)
        << checked.output;
}

}  // namespace
}  // namespace vorn::server::testing
