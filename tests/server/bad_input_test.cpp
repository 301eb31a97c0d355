// Every class of bad input gets its 4xx with an enveloped error, one log line, and leaves
// the stored data as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

// The server gets this number through its config and the oversized case is built from it, so the
// two cannot drift apart.
constexpr int kBodyLimit = 64 * 1024;

// One refused request: the page it goes to, its body and the expected status. `form` is a function
// because the user's id is known only after the login in SetUp.
struct BadInput {
    const char* name;
    const char* file;
    std::function<std::string(int userId)> form;  // the whole form body
    int status;
};

// Form encoding is needed because an envelope may hold characters such as + and =, which have a
// meaning of their own in a form body.
std::string field(const std::string& envelope) {
    return "data=" + httplib::detail::encode_query_param(envelope);
}

// Starts a server process on the store under test and fills it with one user, a saved value and a
// score. Comparing the stored state afterwards thus means something: there is data that a bad
// request could change.
class BadInputTest : public StoreTest {
protected:
    void SetUp() override {
        auto config = dir.path() / "settings.json";
        // The stream is a temporary, closed at the end of this statement, so the settings are
        // fully written before the server starts and reads them.
        std::ofstream(config) << "{\"body_limit\": " << kBodyLimit << "}";
        server = std::make_unique<ServerProcess>(dir.path(), withStore({"--config", config.string()}));
        // The login sends -1 in place of an id and takes the user's id from the reply; the
        // requests below depend on it.
        Reply login = server->post("login.php", Document{{"userIdDB", -1}, {"deviceId", "d1"}});
        userId = login.document["userIdDB"].get<int>();
        server->post("saveData.php",
                     Document{{"userIdDB", userId}, {"permanent", {{"gold", "10"}}}});
        server->post("sendScore.php", Document{{"userIdDB", userId}, {"username", "Ayla"},
                                               {"votesRatio", 40.5}, {"score", 99},
                                               {"partyData", {{"party", "BYP"}}}});
    }
    std::unique_ptr<ServerProcess> server;
    int userId = 0;
};

std::string enveloped(const std::string& text) { return Encryption::Encrypt(text); }
std::string envelopedJson(const Document& document) { return enveloped(document.dump()); }

// Sends the cases one after another to the same server. For each it checks the status, the
// enveloped error, the log line and the stored state, so a case also shows that the server still
// answers after the refusals before it.
TEST_P(BadInputTest, RefusedWithStatusErrorAndNothingStored) {
    // SetUp logs in a single user, so this id stands for one that was never handed out.
    const int unknown = 9999;
    const std::vector<BadInput> cases = {
        {"no data field", "saveData.php", [](int) { return std::string("other=1"); }, 400},
        {"empty data field", "login.php", [](int) { return std::string("data="); }, 400},
        {"not an envelope", "saveData.php", [](int) { return field("not-an-envelope!"); }, 400},
        {"envelope of other key", "saveData.php",
         [](int) { return field("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVowMTIzNDU="); }, 400},
        {"text that is not JSON", "saveData.php",
         [](int) { return field(enveloped("{\"userIdDB\": 1,")); }, 400},
        {"JSON that is not an object", "login.php", [](int) { return field(enveloped("[1, 2]")); },
         400},
        {"userIdDB as text", "saveData.php",
         [](int id) {
             return field(envelopedJson({{"userIdDB", std::to_string(id)}, {"permanent", {}}}));
         },
         400},
        {"permanent not an object", "saveData.php",
         [](int id) { return field(envelopedJson({{"userIdDB", id}, {"permanent", "gold=1"}})); },
         400},
        {"score as text", "sendScore.php",
         [](int id) {
             // The id is valid and every field is present; only the score has the wrong type.
             return field(envelopedJson({{"userIdDB", id}, {"username", "x"}, {"votesRatio", 1},
                                         {"score", "lots"}, {"partyData", Document::object()}}));
         },
         400},
        {"missing partyData", "sendScore.php",
         [](int id) {
             // Same shape as a good score, with partyData left out.
             return field(envelopedJson(
                 {{"userIdDB", id}, {"username", "x"}, {"votesRatio", 1}, {"score", 5}}));
         },
         400},
        {"leaderboard type out of range", "leaderboard.php",
         [](int id) { return field(envelopedJson({{"userIdDB", id}, {"type", 7}})); }, 400},
        {"gameData not an envelope", "inviteUser.php",
         [](int id) { return field(envelopedJson({{"userIdDB", id}, {"gameData", "{}"}})); },
         400},
        {"unknown cloud variable", "cloud/save.php",
         [](int) {
             return field(envelopedJson(
                 {{"playerId", "G:1"}, {"variables", {{"cloud_save_slot_9", "x"}}}}));
         },
         400},
        {"unknown games leaderboard", "cloud/submitScore.php",
         [](int) {
             return field(envelopedJson({{"playerId", "G:1"}, {"displayName", "Ada"},
                                         {"leaderboard", "other"}, {"score", 5}}));
         },
         400},
        {"negative games score", "cloud/submitScore.php",
         [](int) {
             return field(envelopedJson({{"playerId", "G:1"}, {"displayName", "Ada"},
                                         {"leaderboard", "period_score"}, {"score", -5}}));
         },
         400},
        {"games score of a signed-out player", "cloud/submitScore.php",
         [](int) {
             return field(envelopedJson({{"playerId", "none"}, {"displayName", "Ada"},
                                         {"leaderboard", "period_score"}, {"score", 5}}));
         },
         400},
        {"games score with an overlong name", "cloud/submitScore.php",
         [](int) {
             // The player, leaderboard and score match those of the neighbouring cases; what
             // differs is the name of 200 characters.
             return field(envelopedJson({{"playerId", "G:1"}, {"displayName", std::string(200, 'a')},
                                         {"leaderboard", "period_score"}, {"score", 5}}));
         },
         400},
        {"saveData for unknown user", "saveData.php",
         [&](int) { return field(envelopedJson({{"userIdDB", unknown}, {"permanent", {{"gold", "1"}}}})); },
         403},
        {"sendScore for unknown user", "sendScore.php",
         [&](int) {
             // The fields are well formed, which leaves the id as the reason for the refusal and
             // explains 403 instead of 400.
             return field(envelopedJson({{"userIdDB", unknown}, {"username", "x"},
                                         {"votesRatio", 1}, {"score", 1000},
                                         {"partyData", Document::object()}}));
         },
         403},
        {"leaderboard me for unknown user", "leaderboard.php",
         [&](int) { return field(envelopedJson({{"userIdDB", unknown}, {"type", 0}})); }, 403},
        {"inviteUser for unknown user", "inviteUser.php",
         [&](int) {
             // gameData is an envelope inside the outer envelope. With plain text there the
             // request would be refused with 400, as in the earlier inviteUser case, and the
             // unknown user would not be what is tested.
             return field(envelopedJson(
                 {{"userIdDB", unknown}, {"gameData", enveloped("{\"leaderName\":\"x\"}")}}));
         },
         403},
        {"body over the limit", "saveData.php",
         [](int id) {
             // The padding alone is 65536 characters, exactly the limit, so the JSON around it and
             // the form field push the body over. The id is a known one, so the size is the only
             // thing wrong.
             return field(envelopedJson({{"userIdDB", id},
                                         {"permanent", {{"pad", std::string(kBodyLimit, 'x')}}}}));
         },
         413},
    };

    // Taken once, after SetUp has stored its data. No case may change anything, so the same text
    // serves for all of them.
    const std::string before = database.storedState();
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Several cases share a page and a status, for example saveData.php with 400, so an older
        // line left in the log could satisfy the wait below.
        server->clearLog();
        Reply reply = server->postForm(bad.file, bad.form(userId));
        EXPECT_EQ(reply.status, bad.status) << reply.body;
        // Stops the test here, because the next line looks up a member and needs an object.
        ASSERT_TRUE(reply.document.is_object()) << "reply is not an enveloped document";
        EXPECT_TRUE(reply.document["error"].is_string());
        // The server is a separate process and its log line may arrive after the reply, hence the
        // wait. The expected text looks like "saveData.php refused (400)".
        EXPECT_TRUE(server->waitForLog(std::string(bad.file) + " refused (" +
                                       std::to_string(bad.status) + ")"));
        // Checked inside the loop, so the trace names the first case that changed the store.
        EXPECT_EQ(database.storedState(), before);
    }
}

// Runs the whole list once for each backend, so both stores must refuse alike.
INSTANTIATE_TEST_SUITE_P(Stores, BadInputTest, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
