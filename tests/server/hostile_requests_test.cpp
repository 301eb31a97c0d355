// Requests built to crash, stall or bloat the server: each is refused with its 4xx within a
// generous bound, and afterwards the server answers and has stored nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

// Sends one running server a table of malformed, oversized or out-of-range requests and checks
// each reply's status and size, then the stored state and a normal request. The fixture first
// seeds a user with a profile and a score, so that a refused request that wrote anyway would show.
// The table's builders write the JSON by hand, and form() turns it into the encrypted body that
// postForm sends. One snapshot of the store, taken after seeding, serves the whole table, so the
// cases share the server and its data.
struct Hostile {
    const char* name;
    const char* file;
    // Called with the id the fixture's login returned; builders that need no existing user ignore
    // it.
    std::function<std::string(int userId)> json;  // the request document's text
    // 413 stands for a body over its request's size limit, 400 for one whose content is refused.
    int status;
};

// The encrypted text is percent-encoded so that characters such as '+' and '&' in it are not read
// as form syntax.
std::string form(const std::string& json) {
    return "data=" + httplib::detail::encode_query_param(Encryption::Encrypt(json));
}

// The count leaves out the two quotes: quoted(300) is 302 characters long. 'x' needs no JSON
// escaping.
std::string quoted(std::size_t bytes) { return "\"" + std::string(bytes, 'x') + "\""; }

// Depth 2 gives {"p":{"p":0}}. The result is balanced, so only its depth can be objected to.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"p\":";
    return text + "0" + std::string(static_cast<std::size_t>(depth), '}');
}

// Ends in a comma, so the caller must append one more member: flatMembers(2) gives "m0":0,"m1":0,
// and the names never repeat.
std::string flatMembers(int count) {
    std::string members;
    for (int i = 0; i < count; ++i) members += "\"m" + std::to_string(i) + "\":0,";
    return members;
}

class HostileRequests : public StoreTest {
protected:
    // Login comes first because the later posts need the id in its reply.
    void SetUp() override {
        server = std::make_unique<ServerProcess>(dir.path(), withStore());
        Reply login = server->post("login.php", Document{{"userIdDB", -1}, {"deviceId", "d1"}});
        userId = login.document["userIdDB"].get<int>();
        server->post("saveData.php", Document{{"userIdDB", userId}, {"permanent", {{"gold", "10"}}}});
        server->post("sendScore.php", Document{{"userIdDB", userId}, {"username", "Ayla"},
                                               {"votesRatio", 40.5}, {"score", 99},
                                               {"partyData", {{"party", "BYP"}}}});
    }
    std::unique_ptr<ServerProcess> server;
    int userId = 0;
};

TEST_P(HostileRequests, RefusedQuicklyAndNothingChanges) {
    auto id = [](int user) { return std::to_string(user); };
    const std::vector<Hostile> cases = {
        {"nesting 60,000 deep", "saveData.php",
         [&](int u) {
             // The 60,000 brackets are all closed again, so the text is valid JSON apart from its
             // depth.
             return "{\"userIdDB\":" + id(u) + ",\"permanent\":{\"a\":" + std::string(60000, '[') +
                    std::string(60000, ']') + "}}";
         },
         400},
        {"nesting just past the bound", "sendScore.php",
         [&](int u) {
             // The request's own object adds a level, so the innermost value lies 41 objects deep.
             return "{\"userIdDB\":" + id(u) +
                    ",\"username\":\"x\",\"votesRatio\":1,\"score\":1,\"partyData\":" + nestedObjects(40) +
                    "}";
         },
         400},
        {"200,000 members in one object", "inviteUser.php",
         [&](int u) {
             // userIdDB follows the filler members, so a reader has to pass all 200,000 to find
             // it. The filler alone is about 2.3 MB.
             return "{" + flatMembers(200000) + "\"userIdDB\":" + id(u) + ",\"gameData\":\"x\"}";
         },
         400},
        {"flat object over the save limit", "saveData.php",
         [&](int u) {
             // The filler is about 1.09 MB before encryption, enough for 413; the 600 KB profile
             // further down gets 400 from the same endpoint.
             return "{\"userIdDB\":" + id(u) + ",\"permanent\":{" + flatMembers(100000) + "\"z\":0}}";
         },
         413},
        {"text after the document", "saveData.php",
         [&](int u) {
             // The part before the NUL is a complete, valid save with an empty profile. A reader
             // that stopped at the NUL would accept it and replace the seeded gold. The NUL is
             // built with a count because a "\0" literal would append nothing.
             return "{\"userIdDB\":" + id(u) + ",\"permanent\":{}}" + std::string(1, '\0') + "x";
         },
         400},
        {"escaped NUL in a score's user name", "sendScore.php",
         [&](int u) {
             return "{\"userIdDB\":" + id(u) +
                    ",\"username\":\"a\\u0000b\",\"votesRatio\":1,\"score\":1,\"partyData\":{}}";
         },
         400},
        {"escaped NUL in a saved member's name", "saveData.php",
         [&](int u) { return "{\"userIdDB\":" + id(u) + ",\"permanent\":{\"a\\u0000\":1}}"; }, 400},
        {"login user name over its bound", "login.php",
         [](int) { return "{\"userIdDB\":-1,\"deviceId\":\"d9\",\"username\":" + quoted(300) + "}"; },
         400},
        {"login device id over its bound", "login.php",
         [](int) { return "{\"userIdDB\":-1,\"deviceId\":" + quoted(300) + "}"; }, 400},
        {"games-service id over its bound", "login.php",
         [](int) { return "{\"userIdDB\":-1,\"deviceId\":\"d9\",\"gameUserId\":" + quoted(300) + "}"; },
         400},
        {"login body of a megabyte", "login.php",
         [](int) { return "{\"userIdDB\":-1,\"username\":" + quoted(1 << 20) + "}"; }, 413},
        {"score user name over its bound", "sendScore.php",
         [&](int u) {
             return "{\"userIdDB\":" + id(u) + ",\"username\":" + quoted(200) +
                    ",\"votesRatio\":1,\"score\":1,\"partyData\":{}}";
         },
         400},
        {"party data over its bound", "sendScore.php",
         [&](int u) {
             return "{\"userIdDB\":" + id(u) +
                    ",\"username\":\"x\",\"votesRatio\":1,\"score\":1,\"partyData\":{\"party\":" +
                    quoted(5000) + "}}";
         },
         400},
        {"profile over its bound", "saveData.php",
         [&](int u) {
             // 614,400 characters of padding: small enough to be read as a body, too large as a
             // profile.
             return "{\"userIdDB\":" + id(u) + ",\"permanent\":{\"pad\":" + quoted(600 * 1024) + "}}";
         },
         400},
        {"invited game over its bound", "inviteUser.php",
         [&](int u) { return "{\"userIdDB\":" + id(u) + ",\"gameData\":" + quoted(2200 * 1024) + "}"; },
         400},
        {"cloud value over its bound", "cloud/save.php",
         [](int) {
             return "{\"playerId\":\"G:1\",\"variables\":{\"cloud_save_slot_0\":" + quoted(1100 * 1024) +
                    "}}";
         },
         400},
        {"cloud variable named with a megabyte", "cloud/save.php",
         [](int) {
             // Here the member's name is 1,048,576 characters long and its value only one, so a
             // check of value sizes alone would miss it.
             return "{\"playerId\":\"G:1\",\"variables\":{" + quoted(1 << 20) + ":\"x\"}}";
         },
         400},
        {"checkServer body over its small limit", "checkServer.php",
         [&](int u) { return "{\"userIdDB\":" + id(u) + ",\"pad\":" + quoted(5000) + "}"; }, 413},
        {"platform past 32 bits", "login.php",
         [](int) { return std::string("{\"userIdDB\":-1,\"deviceId\":\"d9\",\"platform\":4294967297}"); },
         400},
        {"appVersion 2^64-1", "login.php",
         [](int) {
             // The largest unsigned 64-bit number; converted to a signed one it would turn into
             // -1.
             return std::string("{\"userIdDB\":-1,\"deviceId\":\"d9\",\"appVersion\":18446744073709551615}");
         },
         400},
        {"playTime 2^63", "login.php",
         [](int) {
             // One more than the largest signed 64-bit number, 9223372036854775807.
             return std::string("{\"userIdDB\":-1,\"deviceId\":\"d9\",\"playTime\":9223372036854775808}");
         },
         400},
        {"content version as a huge float", "login.php",
         [](int) { return std::string("{\"userIdDB\":-1,\"deviceId\":\"d9\",\"dataVersion\":1e300}"); },
         400},
        {"leaderboard userIdDB 2^64-1", "leaderboard.php",
         [](int) { return std::string("{\"userIdDB\":18446744073709551615,\"type\":0}"); }, 400},
        {"save for user 2^32+id", "saveData.php",
         [&](int u) {
             // Cut to 32 bits, this is the seeded user's own id: for id 1 it is 4294967297, whose
             // low half is 1. The LL makes the addition 64 bits wide.
             return "{\"userIdDB\":" + std::to_string(4294967296LL + u) + ",\"permanent\":{}}";
         },
         400},
        {"invitation number below 64 bits", "loadInvitedGame.php",
         [&](int u) {
             // One less than the smallest signed 64-bit number, so no 64-bit integer type holds
             // it.
             return "{\"userIdDB\":" + id(u) + ",\"invitationId\":-9223372036854775809}";
         },
         400},
    };

    // Taken after seeding and never refreshed, so a change made by one case also fails the cases
    // after it.
    const std::string before = database.storedState();
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        // Built before the clock starts, so that encrypting megabytes here is not counted as the
        // server's time.
        const std::string body = form(hostile.json(userId));
        auto start = std::chrono::steady_clock::now();
        Reply reply = server->postForm(hostile.file, body);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(reply.status, hostile.status) << reply.body.substr(0, 200);
        // Stops the whole test, remaining cases included, because the next line looks inside the
        // document.
        ASSERT_TRUE(reply.document.is_object()) << "reply is not an enveloped document";
        EXPECT_TRUE(reply.document["error"].is_string());
        EXPECT_LT(reply.body.size(), 1024u) << "a refusal does not echo what it refuses";
        // Only "answers at all": how the cost grows with the text is measured in
        // bench/server_json_bench.cpp, since a loaded machine stretches any fixed bound.
        EXPECT_LT(took, std::chrono::seconds(30));
        EXPECT_EQ(database.storedState(), before);
        // This request must leave the stored state alone too, since the next case compares against
        // the same snapshot.
        Reply alive = server->post("checkServer.php", Document{{"userIdDB", userId}});
        EXPECT_EQ(alive.status, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileRequests, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
