// The game's requests against a real vorn-server on a loopback port.
#include <gtest/gtest.h>

#include <fstream>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

// A userId of -1 comes from an install without a number, and "none" from a player without a games
// account. The versions default to 0, which matches none of the content versions 3, 5 and 7, so
// such a login is answered with the full documents.
Document loginRequest(int userId, const std::string& deviceId, const std::string& gameUserId,
                      int dataVersion = 0, int mapVersion = 0, int langVersion = 0) {
    return Document{{"userIdDB", userId},       {"deviceId", deviceId},
                    {"gameUserId", gameUserId}, {"username", "Ayla"},
                    {"platform", 2},            {"appVersion", 10500},
                    {"playTime", 12},           {"dataVersion", dataVersion},
                    {"mapVersion", mapVersion}, {"langVersion", langVersion}};
}

// Used both as what is sent and as what is expected back, so the leaderboard has to return the
// party unchanged.
Document partyData() {
    return Document{{"party", "BYP"}, {"partyLong", "Bereket Yolu"}, {"leader", "Ayla"},
                    {"custom", false}};
}

// SetUp starts a vorn-server for each test, on the store that the test parameter selects. The
// helpers wrap the requests most tests need, and a test that checks a reply's details posts for
// itself.
class GameRequests : public StoreTest {
protected:
    void SetUp() override {
        // Data gets version 3, map 5 and lang 7. Tests that pass 3, 5, 7 to loginRequest do so to
        // get the short reply.
        writeContent(dir.path() / "content", 3, 5, 7);
        server = std::make_unique<ServerProcess>(
            dir.path(), withStore({"--config", writeConfig()}));
    }

    // The first test expects both of these values back in the login reply.
    std::string writeConfig() {
        auto path = dir.path() / "settings.json";
        std::ofstream(path) << R"({"requiredVersion": 10400, "androidLink": "https://example.invalid/vorn"})";
        return path.string();
    }

    // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return void.
    // After a failure the caller still gets whatever document came back.
    Document login(const Document& request) {
        Reply reply = server->post("login.php", request);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.document;
    }

    // The number goes with the device: a second call with the same deviceId returns the same user.
    int newUser(const std::string& deviceId) {
        return login(loginRequest(-1, deviceId, "none"))["userIdDB"].get<int>();
    }

    // The votes ratio is derived from the score, so 250 must come back as 25.0. A failed ASSERT
    // here ends only this helper, not the test that called it.
    void sendScore(int userId, const std::string& name, double score) {
        Reply reply = server->post(
            "sendScore.php", Document{{"userIdDB", userId}, {"appVersion", 10500},
                                      {"username", name}, {"votesRatio", score / 10},
                                      {"score", score}, {"partyData", partyData()}});
        ASSERT_EQ(reply.status, 200) << reply.body;
    }

    // Being a member of the derived class, it is destroyed before the members of StoreTest, and so
    // before the folder it was given.
    std::unique_ptr<ServerProcess> server;
};

TEST_P(GameRequests, UnknownInstallGetsNewNumberAndFullDocumentsThenVersionsOnly) {
    Document first = login(loginRequest(-1, "device-a", "none"));
    ASSERT_TRUE(first.is_object());
    int userId = first["userIdDB"].get<int>();
    EXPECT_GT(userId, 0);
    EXPECT_EQ(first["data"]["version"], 3);
    EXPECT_EQ(first["data"]["commonParams"]["startGold"], 25);
    EXPECT_EQ(first["map"]["cities"][0], "Ankara");
    EXPECT_EQ(first["lang"]["OK"]["tr"], "Tamam");
    EXPECT_EQ(first["setFromDB"], 0);
    EXPECT_FALSE(first.contains("permanent"));
    EXPECT_EQ(first["testMode"], false);
    EXPECT_EQ(first["requiredVersion"], 10400);
    EXPECT_EQ(first["androidLink"], "https://example.invalid/vorn");

    // With all three versions up to date, each document shrinks to its version number.
    Document again = login(loginRequest(userId, "device-a", "none", 3, 5, 7));
    EXPECT_EQ(again["userIdDB"], userId);
    EXPECT_EQ(again["data"], (Document{{"version", 3}}));
    EXPECT_EQ(again["map"], (Document{{"version", 5}}));
    EXPECT_EQ(again["lang"], (Document{{"version", 7}}));

    // One stale document is sent whole, the others stay short.
    Document stale = login(loginRequest(userId, "device-a", "none", 3, 4, 7));
    // A size of 1 means that only the version is left.
    EXPECT_EQ(stale["data"].size(), 1u);
    EXPECT_TRUE(stale["map"].contains("cities"));
    EXPECT_EQ(stale["lang"].size(), 1u);

    int other = newUser("device-b");
    EXPECT_NE(other, userId);
    // A reinstall on the same device keeps its number.
    EXPECT_EQ(newUser("device-a"), userId);
}

TEST_P(GameRequests, SavedProfileComesBackToNewInstallOfSameGamesAccount) {
    // The games account "G:42" is what ties the two phones together; the device names differ.
    int userId = login(loginRequest(-1, "phone-1", "G:42"))["userIdDB"].get<int>();
    Document permanent = {{"gold", "130"}, {"owned", {{"hat_red", true}}}, {"unlocked", {}},
                          {"elections", {{"BYP", 2}}}, {"offers", {}}};
    Reply saved = server->post("saveData.php", Document{{"userIdDB", userId},
                                                        {"appVersion", 10500},
                                                        {"permanent", permanent}});
    ASSERT_EQ(saved.status, 200) << saved.body;

    // Same install: it holds the profile already, nothing is handed over.
    Document same = login(loginRequest(userId, "phone-1", "G:42", 3, 5, 7));
    // setFromDB tells the game whether the reply carries a profile to take over: 0 comes without
    // "permanent", 1 comes with it.
    EXPECT_EQ(same["setFromDB"], 0);
    EXPECT_FALSE(same.contains("permanent"));

    // New phone, same games account: the old number and the stored profile.
    Document fresh = login(loginRequest(-1, "phone-2", "G:42", 3, 5, 7));
    EXPECT_EQ(fresh["userIdDB"], userId);
    EXPECT_EQ(fresh["setFromDB"], 1);
    EXPECT_EQ(fresh["permanent"], permanent);

    // A device once used by that account does not hand it to someone signed out.
    EXPECT_NE(newUser("phone-1"), userId);
}

TEST_P(GameRequests, ProfileOfManyKilobytesIsSavedWhole) {
    // Forms of a real profile run well past the 8 KB that form readers commonly allow.
    int userId = login(loginRequest(-1, "phone-big", "G:big"))["userIdDB"].get<int>();
    Document owned = Document::object();
    // 2000 entries such as "item_1999":true make nearly 33,000 characters of JSON before
    // encryption adds to them.
    for (int i = 0; i < 2000; ++i) owned["item_" + std::to_string(i)] = true;
    Document permanent = {{"gold", "130"}, {"owned", owned}};
    Reply saved = server->post("saveData.php", Document{{"userIdDB", userId},
                                                        {"appVersion", 10500},
                                                        {"permanent", permanent}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    Document fresh = login(loginRequest(-1, "phone-big-2", "G:big", 3, 5, 7));
    // Comparing the whole document catches a cut anywhere in it, not just a missing end.
    EXPECT_EQ(fresh["permanent"], permanent);
}

TEST_P(GameRequests, ScoresRankBestFirstWithOwnLine) {
    int ayla = newUser("d1");
    int baran = newUser("d2");
    int cem = newUser("d3");
    int dilan = newUser("d4");
    sendScore(ayla, "Ayla", 120);
    sendScore(baran, "Baran", 300);
    sendScore(cem, "Cem", 200);
    sendScore(ayla, "Ayla", 250);  // her best counts, once

    for (int type : {0, 1, 2}) {
        Reply reply = server->post("leaderboard.php", Document{{"userIdDB", ayla}, {"type", type}});
        ASSERT_EQ(reply.status, 200) << reply.body;
        const Document& users = reply.document["users"];
        // Four scores from three players make three lines: Ayla's 250 replaces her 120, and Dilan
        // never sent one. The check is fatal because the lines below index into the list.
        ASSERT_EQ(users.size(), 3u) << "type " << type;
        EXPECT_EQ(users[0]["username"], "Baran");
        EXPECT_EQ(users[1]["username"], "Ayla");
        EXPECT_EQ(users[1]["score"], 250.0);
        EXPECT_DOUBLE_EQ(users[1]["votes_ratio"].get<double>(), 25.0);
        EXPECT_EQ(users[1]["party_data"], partyData());
        EXPECT_EQ(users[2]["username"], "Cem");
        // Ranks count from 1, so the second line of the list has rank 2.
        EXPECT_EQ(reply.document["me"]["rank"], 2);
        EXPECT_EQ(reply.document["me"]["username"], "Ayla");
    }

    // Dilan is a known user without a score and gets no line of her own; below, -1 asks as nobody
    // and still gets the list.
    Reply none = server->post("leaderboard.php", Document{{"userIdDB", dilan}, {"type", 0}});
    ASSERT_EQ(none.status, 200);
    EXPECT_FALSE(none.document.contains("me"));
    Reply anonymous = server->post("leaderboard.php", Document{{"userIdDB", -1}, {"type", 0}});
    ASSERT_EQ(anonymous.status, 200);
    EXPECT_EQ(anonymous.document["users"].size(), 3u);
    EXPECT_FALSE(anonymous.document.contains("me"));
}

TEST_P(GameRequests, InvitationRoundTrip) {
    int userId = newUser("d1");
    Document game = {{"leaderName", "Ayla"}, {"partyName", "Bereket Yolu"},
                     {"partyShortName", "BYP"}, {"politics", {{"economy", 1}}}};
    // The game is encrypted on its own before it goes into the request, so the server receives it
    // as one string and has to return it in a form that decrypts to the same document.
    std::string gameData = Encryption::Encrypt(game.dump());
    Reply invited =
        server->post("inviteUser.php", Document{{"userIdDB", userId}, {"gameData", gameData}});
    ASSERT_EQ(invited.status, 200) << invited.body;
    int invitationId = invited.document["invitationId"].get<int>();

    // A different user loads the invitation, which shows that its number is enough and that it is
    // not tied to the one who sent it.
    int friendId = newUser("d2");
    Reply loaded = server->post("loadInvitedGame.php",
                                Document{{"userIdDB", friendId}, {"invitationId", invitationId}});
    ASSERT_EQ(loaded.status, 200) << loaded.body;
    EXPECT_EQ(Document::parse(Encryption::Decrypt(loaded.document["data"].get<std::string>())),
              game);

    // Only one invitation was made, so the number after it names none.
    Reply missing = server->post("loadInvitedGame.php",
                                 Document{{"userIdDB", friendId}, {"invitationId", invitationId + 1}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.document.contains("error"));
}

TEST_P(GameRequests, TestModeFollowsOperatorSettingPerUser) {
    int tester = newUser("d1");
    int player = newUser("d2");
    // The operator switches it in the database (server/README.md).
    database.open()->setTestMode(tester, true);
    // The setting was changed while the server was running, so the login has to read it from the
    // store. The second user shows that it applies to one number only.
    EXPECT_EQ(login(loginRequest(tester, "d1", "none", 3, 5, 7))["testMode"], true);
    EXPECT_EQ(login(loginRequest(player, "d2", "none", 3, 5, 7))["testMode"], false);
}

TEST_P(GameRequests, CheckServerAndHealthAnswer) {
    int userId = newUser("d1");
    Reply check = server->post("checkServer.php", Document{{"userIdDB", userId}});
    ASSERT_EQ(check.status, 200);
    EXPECT_EQ(check.document["ok"], true);

    // Sent as raw HTTP, and the body is parsed without decryption: health answers in plain JSON,
    // unlike the game's requests.
    auto health = rawRequest(server->port(), "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(health.status, 200);
    auto status = Document::parse(health.body);
    EXPECT_EQ(status["status"], "ok");
    // The reported content version is that of the map written in SetUp.
    EXPECT_EQ(status["content"]["map"], 5);
}

TEST_P(GameRequests, MultipartFormIsReadLikeUrlencoded) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(10);
    // The empty file name and content type make this an ordinary form field, not an upload.
    httplib::MultipartFormDataItems form = {
        {"data", Encryption::Encrypt(loginRequest(-1, "d-multi", "none").dump()), "", ""}};
    auto result = client.Post("/login.php", form);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    // This test uses its own HTTP client, so it has to decrypt the reply itself.
    EXPECT_GT(Document::parse(Encryption::Decrypt(result->body))["userIdDB"].get<int>(), 0);
}

TEST_P(GameRequests, CloudVariablesKeepLatestWritePerPlayer) {
    Reply empty = server->post("cloud/load.php", Document{{"playerId", "G:1"}});
    ASSERT_EQ(empty.status, 200) << empty.body;
    // A player the server has never seen gets all six variables as empty strings, not an error.
    ASSERT_EQ(empty.document["variables"].size(), 6u);
    // The key is spelled this way in both requests and replies, so correcting it in one place
    // would break the match.
    EXPECT_EQ(empty.document["variables"]["cloud_pemanent"], "");

    ASSERT_EQ(server->post("cloud/save.php",
                           Document{{"playerId", "G:1"},
                                    {"variables", {{"cloud_save_slot_2", "AAA"},
                                                   {"cloud_pemanent", "BBB"}}}})
                  .status,
              200);
    ASSERT_EQ(server->post("cloud/save.php",
                           Document{{"playerId", "G:1"}, {"variables", {{"cloud_pemanent", "CCC"}}}})
                  .status,
              200);
    Document variables = server->post("cloud/load.php", Document{{"playerId", "G:1"}})
                             .document["variables"];
    // The second save named only the other variable. This one keeps its value, so a save merges
    // into what is stored and does not replace the set.
    EXPECT_EQ(variables["cloud_save_slot_2"], "AAA");
    EXPECT_EQ(variables["cloud_pemanent"], "CCC");
    EXPECT_EQ(variables["cloud_save_slot_0"], "");
    Document other = server->post("cloud/load.php", Document{{"playerId", "G:2"}})
                         .document["variables"];
    // G:2 never saved anything, so a value here would have leaked from G:1.
    EXPECT_EQ(other["cloud_pemanent"], "");
}

TEST_P(GameRequests, GamesLeaderboardKeepsEachPlayersBestAndListsBestFirst) {
    // Returns the best score the server holds for the player after this submission, which need not
    // be the one just sent.
    auto submit = [&](const char* player, const char* name, long long score) {
        Reply reply = server->post("cloud/submitScore.php",
                                   Document{{"playerId", player}, {"displayName", name},
                                            {"leaderboard", "period_score"}, {"score", score}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.document["best"].get<long long>();
    };
    EXPECT_EQ(submit("G:1", "Ada", 4250), 4250);
    EXPECT_EQ(submit("G:2", "Bora", 6100), 6100);
    EXPECT_EQ(submit("G:1", "Ada K.", 3000), 4250) << "a lower score keeps the best";
    EXPECT_EQ(submit("G:3", "Cem", 4250), 4250);

    Reply listed = server->post("cloud/scores.php",
                                Document{{"leaderboard", "period_score"}, {"playerId", "G:3"}});
    ASSERT_EQ(listed.status, 200) << listed.body;
    const Document& lines = listed.document["scores"];
    // Four submissions from three players: G:1 appears once, with the better of its two scores.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Document{{"rank", 1}, {"displayName", "Bora"}, {"score", 6100}}));
    // A tie goes to the one who reached it first; the name follows the latest submission.
    EXPECT_EQ(lines[1], (Document{{"rank", 2}, {"displayName", "Ada K."}, {"score", 4250}}));
    EXPECT_EQ(lines[2]["displayName"], "Cem");
    // G:3 has the same 4250 as G:1 but reached it later, and tied players do not share a rank.
    EXPECT_EQ(listed.document["me"]["rank"], 3);
    // Every player id used here starts with "G:", so searching the whole reply finds one in any
    // field.
    EXPECT_EQ(listed.document.dump().find("G:"), std::string::npos) << "player ids are never listed";

    // G:9 never submitted a score, so there is no line of its own to show.
    Reply stranger = server->post("cloud/scores.php",
                                  Document{{"leaderboard", "period_score"}, {"playerId", "G:9"}});
    EXPECT_FALSE(stranger.document.contains("me"));
}

// Runs every TEST_P above once for each value in kBothBackends, with backendName supplying the
// name suffix. Without this line none of them would run.
INSTANTIATE_TEST_SUITE_P(Stores, GameRequests, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
