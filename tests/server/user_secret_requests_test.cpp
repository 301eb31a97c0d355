// Per-user secrets against a real vorn-server: a login hands one out, every request that acts
// as the user must carry it, and another user's number alone changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

// A login of a client that keeps secrets; `secret` is what the install holds ("" for none).
Document loginWithSecret(int claimed, const std::string& deviceId, const std::string& gameUserId,
                         const std::string& secret) {
    return Document{{"userIdDB", claimed},   {"deviceId", deviceId}, {"gameUserId", gameUserId},
                    {"username", "Ayla"},     {"platform", 2},       {"appVersion", 10600},
                    {"playTime", 5},          {"dataVersion", 0},    {"mapVersion", 0},
                    {"langVersion", 0},       {"userSecret", secret}};
}

Document oldClientLogin(int claimed, const std::string& deviceId, const std::string& gameUserId) {
    Document request = loginWithSecret(claimed, deviceId, gameUserId, "");
    request.erase("userSecret");
    return request;
}

Document profile(const std::string& gold) {
    return Document{{"gold", gold}, {"owned", Document::object()}};
}

// The requests that act as a user, as the client sends them; a secret is added when given.
struct ActingRequest {
    const char* file;
    Document document;
};

std::vector<ActingRequest> actingRequests(int userId) {
    Document party = {{"party", "BYP"}, {"partyLong", "Bereket Yolu"}, {"leader", "Ayla"},
                      {"custom", false}};
    return {
        {"saveData.php", {{"userIdDB", userId}, {"appVersion", 10600}, {"permanent", profile("999")}}},
        {"sendScore.php",
         {{"userIdDB", userId}, {"appVersion", 10600}, {"username", "Mallory"},
          {"votesRatio", 51.0}, {"score", 9000.0}, {"partyData", party}}},
        {"inviteUser.php", {{"userIdDB", userId}, {"gameData", Encryption::Encrypt(R"({"a":1})")}}},
        {"leaderboard.php", {{"userIdDB", userId}, {"type", 0}}},
    };
}

Document withSecret(Document request, const std::string& secret) {
    request["userSecret"] = secret;
    return request;
}

class UserSecretRequests : public StoreTest {
protected:
    void SetUp() override { start({}); }

    void start(std::vector<std::string> extra) {
        server.reset();
        server = std::make_unique<ServerProcess>(dir.path(), withStore(std::move(extra)));
    }

    Document login(const Document& request) {
        Reply reply = server->post("login.php", request);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.document;
    }

    int save(int userId, const std::optional<std::string>& secret, const std::string& gold) {
        Document request = {{"userIdDB", userId}, {"appVersion", 10600}, {"permanent", profile(gold)}};
        if (secret) request["userSecret"] = *secret;
        return server->post("saveData.php", request).status;
    }

    std::string state() { return database.storedState(); }

    std::unique_ptr<ServerProcess> server;
};

TEST_P(UserSecretRequests, LoginIssuesSecretOnceAndSavesNeedIt) {
    Document first = login(loginWithSecret(-1, "phone-a", "none", ""));
    int userId = first["userIdDB"].get<int>();
    ASSERT_TRUE(first["userSecret"].is_string());
    std::string secret = first["userSecret"].get<std::string>();
    EXPECT_EQ(secret.size(), 64u);

    // Holding the right secret, the install gets none again.
    Document again = login(loginWithSecret(userId, "phone-a", "none", secret));
    EXPECT_EQ(again["userIdDB"], userId);
    EXPECT_FALSE(again.contains("userSecret"));

    EXPECT_EQ(save(userId, secret, "10"), 200);
    const std::string saved = state();
    EXPECT_NE(saved.find(R"("gold":"10")"), std::string::npos);
    std::string oneDigitOff = secret;
    oneDigitOff[0] = oneDigitOff[0] == '0' ? '1' : '0';
    EXPECT_EQ(save(userId, std::nullopt, "11"), 403);
    EXPECT_EQ(save(userId, oneDigitOff, "12"), 403);
    EXPECT_EQ(save(userId, "", "13"), 403);
    EXPECT_EQ(state(), saved);

    // Stored as a digest only: the secret's text is nowhere in the database.
    server.reset();
    EXPECT_EQ(database.everythingStored().find(secret), std::string::npos);
}

TEST_P(UserSecretRequests, AnotherUsersNumberWithoutItsSecretIsRefusedAndChangesNothing) {
    Document victim = login(loginWithSecret(-1, "victim-phone", "G:victim", ""));
    int victimId = victim["userIdDB"].get<int>();
    std::string victimSecret = victim["userSecret"].get<std::string>();
    ASSERT_EQ(save(victimId, victimSecret, "500"), 200);
    Document attacker = login(loginWithSecret(-1, "attacker-phone", "none", ""));
    std::string attackerSecret = attacker["userSecret"].get<std::string>();

    const std::string before = state();
    struct Presented {
        const char* name;
        std::optional<std::string> secret;
    };
    const Presented presented[] = {
        {"no secret", std::nullopt},
        {"empty secret", ""},
        {"a made-up secret", std::string(64, 'a')},
        {"the attacker's own secret", attackerSecret},
    };
    for (const Presented& p : presented) {
        for (const ActingRequest& r : actingRequests(victimId)) {
            SCOPED_TRACE(std::string(p.name) + ", " + r.file);
            Document request = p.secret ? withSecret(r.document, *p.secret) : r.document;
            Reply reply = server->post(r.file, request);
            EXPECT_EQ(reply.status, 403) << reply.body;
            EXPECT_TRUE(reply.document.contains("error"));
        }
    }
    EXPECT_EQ(state(), before);

    // A login naming the victim's number from another device is not the victim.
    for (const Presented& p : presented) {
        SCOPED_TRACE(std::string("login with ") + p.name);
        Document request = p.secret ? loginWithSecret(victimId, "attacker-phone-2", "none", *p.secret)
                                    : oldClientLogin(victimId, "attacker-phone-2", "none");
        Document reply = login(request);
        EXPECT_NE(reply["userIdDB"], victimId);
        EXPECT_FALSE(reply.contains("permanent"));
    }
    // The victim's own install goes on as before.
    EXPECT_EQ(save(victimId, victimSecret, "501"), 200);
}

TEST_P(UserSecretRequests, ReinstallRecoversUserThroughGamesServiceAndKeepsOtherDevices) {
    Document phone = login(loginWithSecret(-1, "phone", "G:ayla", ""));
    int userId = phone["userIdDB"].get<int>();
    std::string phoneSecret = phone["userSecret"].get<std::string>();
    ASSERT_EQ(save(userId, phoneSecret, "70"), 200);

    // A new install (the secure store is gone) on a tablet signed in to the same account.
    Document tablet = login(loginWithSecret(-1, "tablet", "G:ayla", ""));
    EXPECT_EQ(tablet["userIdDB"], userId);
    EXPECT_EQ(tablet["setFromDB"], 1);
    EXPECT_EQ(tablet["permanent"], profile("70"));
    std::string tabletSecret = tablet["userSecret"].get<std::string>();
    EXPECT_NE(tabletSecret, phoneSecret);

    // One secret per device: both installs keep saving.
    EXPECT_EQ(save(userId, tabletSecret, "71"), 200);
    EXPECT_EQ(save(userId, phoneSecret, "72"), 200);

    // Reinstalled on the phone: a new secret replaces the phone's old one.
    Document reinstalled = login(loginWithSecret(-1, "phone", "G:ayla", ""));
    EXPECT_EQ(reinstalled["userIdDB"], userId);
    std::string newPhoneSecret = reinstalled["userSecret"].get<std::string>();
    EXPECT_EQ(save(userId, newPhoneSecret, "73"), 200);
    EXPECT_EQ(save(userId, phoneSecret, "74"), 403);
    EXPECT_EQ(save(userId, tabletSecret, "75"), 200);
}

TEST_P(UserSecretRequests, OldClientsAreServedUntilTheirUserHoldsASecret) {
    // An install of the release before secrets: its login and saves work as they did.
    int userId = login(oldClientLogin(-1, "old-phone", "none"))["userIdDB"].get<int>();
    EXPECT_EQ(save(userId, std::nullopt, "30"), 200);
    Reply board = server->post("leaderboard.php", Document{{"userIdDB", userId}, {"type", 0}});
    EXPECT_EQ(board.status, 200);

    // A new client naming that number from another device does not take the user over.
    Document stranger = login(loginWithSecret(userId, "other-phone", "none", ""));
    EXPECT_NE(stranger["userIdDB"], userId);
    EXPECT_EQ(save(userId, std::nullopt, "31"), 200);

    // The player's own install, updated, gets the user's first secret...
    Document updated = login(loginWithSecret(userId, "old-phone", "none", ""));
    EXPECT_EQ(updated["userIdDB"], userId);
    EXPECT_EQ(updated["setFromDB"], 0);
    std::string secret = updated["userSecret"].get<std::string>();
    // ...and from then on the old form is refused for this user.
    EXPECT_EQ(save(userId, std::nullopt, "32"), 403);
    EXPECT_EQ(save(userId, secret, "33"), 200);
    EXPECT_NE(login(oldClientLogin(userId, "elsewhere", "none"))["userIdDB"], userId);
}

TEST_P(UserSecretRequests, RequiredSecretRefusesTheOldFormForEveryone) {
    int legacy = login(oldClientLogin(-1, "old-phone", "none"))["userIdDB"].get<int>();
    auto settings = dir.path() / "settings.json";
    std::ofstream(settings) << R"({"require_user_secret": true})";
    start({"--config", settings.string()});

    const std::string before = state();
    EXPECT_EQ(save(legacy, std::nullopt, "40"), 403);
    EXPECT_EQ(state(), before);
    // Its own device upgrades it, as without the setting.
    Document updated = login(loginWithSecret(legacy, "old-phone", "none", ""));
    EXPECT_EQ(updated["userIdDB"], legacy);
    EXPECT_EQ(save(legacy, updated["userSecret"].get<std::string>(), "41"), 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, UserSecretRequests, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
