// The backend client's requests as they leave, and its replies as callers get them.
#include "core/db_manager.h"

#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/cloud_save.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/app_version.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/permanent.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

using vorn::DBManager;
using vorn::Encryption;
using vorn::JsonNode;
using Json = nlohmann::ordered_json;

// Answers every post with `replyBody` and keeps the opened request documents.
class RecordingBackend {
public:
    RecordingBackend() {
        // The pattern takes any PHP file name at the root; its captured part, without the slash,
        // becomes Received::file.
        server_.Post(R"(/(\w+\.php))", [this](const httplib::Request& request, httplib::Response& response) {
            // Requests are answered on the server's threads while the test reads the list, so both
            // sides take this lock.
            std::lock_guard lock(mutex_);
            // The last argument turns parse errors into a discarded value, so a malformed request
            // does not throw inside the handler.
            requests_.push_back({request.matches[1], Json::parse(Encryption::Decrypt(request.get_param_value("data")),
                                                                 nullptr, false)});
            response.status = status;
            response.set_content(replyBody, "text/plain");
        });
        // Binding comes before the thread starts, so the port is known by the time baseUrl is
        // called. The system picks a free one, which keeps parallel runs from colliding.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~RecordingBackend() {
        // Stopping ends the listening loop; joining first would wait for it forever.
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    struct Received {
        std::string file;
        Json document;
    };
    // Returns a copy, so a test can look through it without the lock while more requests arrive.
    std::vector<Received> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // The default answer is a valid encrypted document without a userSecret. Tests change this and
    // the status before they send, since the handler reads both while it answers.
    std::string replyBody = Encryption::Encrypt(R"({"saved": true})");
    int status = 200;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<Received> requests_;
};

// The order means something only because Json is ordered_json; the plain nlohmann type would sort
// the keys by name.
std::vector<std::string> keysOf(const Json& document) {
    std::vector<std::string> keys;
    for (const auto& item : document.items()) keys.push_back(item.key());
    return keys;
}

// Gives each test a fresh install that talks to its own recording backend.
class DBManagerTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        newInstall(backend.baseUrl());  // without the final "/": it is added
    }
    // Sends through `request` and waits for its one callback.
    JsonNode reply(const std::function<void(DBManager::ResultAction)>& request) {
        int calls = 0;
        JsonNode answer;
        request([&](JsonNode r) {
            ++calls;
            answer = r;
        });
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        // The wait stops at the first callback; three more frames let a second one show up before
        // the count is checked.
        engine::FrameLoop::runFrames(3);
        EXPECT_EQ(calls, 1);
        return answer;
    }
    // As a member it is already listening when SetUp asks for its address.
    RecordingBackend backend;
};

TEST(AppVersion, TheVersionTextBecomesTheBackendsNumber) {
    // Three parts weigh 10000, 100 and 1, so 2.10.3 gives 20000 + 1000 + 3 = 21003, and 1.5 counts
    // as 1.5.0. A lone 3 gives 300, not 30000. Text with a part that is no number, or no text at
    // all, gives 0.
    const std::pair<const char*, int> cases[] = {
        {"1.4.2", 10402}, {"1.5", 10500}, {"1.4.12", 10412}, {"2.10.3", 21003}, {"1.0.0", 10000}, {"3", 300},
        {"1.x", 0},       {"", 0},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(vorn::AppVersion::number(text), number);
    }
    EXPECT_EQ(vorn::AppVersion::platformId(), 0);
}

TEST_F(DBManagerTest, EveryRequestSendsItsKeysInOrder) {
    engine::AppServices::current().setVersionText("1.4.12");
    vorn::SecuredPlayerPrefs::SetFloat("playTime", 12.6f);
    // The login goes out before any user is known, so it carries the id -1. It is the one request
    // that may do so, which is why the id is set right after it.
    reply(DBManager::login);
    DBManager::setUserIdDB(5);  // what start-up keeps from the login's reply
    reply(DBManager::saveData);
    reply([](auto done) { DBManager::sendScore(10.0f, done); });
    reply([](auto done) { DBManager::leaderboard(2, done); });
    reply(DBManager::inviteUser);
    reply([](auto done) { DBManager::loadInvitedGame(7, done); });
    reply(DBManager::checkServer);

    const auto sent = backend.requests();
    ASSERT_EQ(sent.size(), 7u);
    using Keys = std::vector<std::string>;
    // In the order they were sent, since the loop pairs both lists by index. No reply has brought
    // a secret yet, so only the login has a userSecret key.
    const std::pair<const char*, Keys> expected[] = {
        {"login.php",
         {"userIdDB", "deviceId", "gameUserId", "username", "platform", "appVersion", "playTime", "dataVersion",
          "mapVersion", "langVersion", "userSecret"}},
        {"saveData.php", {"userIdDB", "appVersion", "permanent"}},
        {"sendScore.php", {"userIdDB", "appVersion", "username", "votesRatio", "score", "partyData"}},
        {"leaderboard.php", {"userIdDB", "type"}},
        {"inviteUser.php", {"userIdDB", "gameData"}},
        {"loadInvitedGame.php", {"userIdDB", "invitationId"}},
        {"checkServer.php", {"userIdDB"}},
    };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(sent[i].file, expected[i].first);
        EXPECT_EQ(keysOf(sent[i].document), expected[i].second);
    }
    const Json& login = sent[0].document;
    EXPECT_EQ(login["userIdDB"], -1);
    EXPECT_EQ(login["gameUserId"], "none");
    EXPECT_EQ(login["username"], "none");
    EXPECT_EQ(login["platform"], 0);
    EXPECT_EQ(login["appVersion"], 10412);
    // The play time of 12.6 is sent rounded, not cut off.
    EXPECT_EQ(login["playTime"], 13);
    EXPECT_EQ(login["userSecret"], "");  // a fresh install holds none yet
    EXPECT_TRUE(login["dataVersion"].is_number_integer());
    // The score has to stay a floating-point number in the JSON even when its value is whole, as
    // 10.0 is.
    EXPECT_TRUE(sent[2].document["score"].is_number_float());
    EXPECT_EQ(sent[3].document["type"], 2);
    EXPECT_EQ(sent[5].document["invitationId"], 7);
    EXPECT_TRUE(sent[1].document["permanent"].is_object());
    // The game is encrypted a second time inside the document: the backend opened the outer layer,
    // and this opens the inner one.
    EXPECT_FALSE(Encryption::Decrypt(sent[4].document["gameData"].get<std::string>()).empty());
}

TEST_F(DBManagerTest, TheLoginsSecretIsKeptAndSentLastWithRequestsActingAsTheUser) {
    // Long and uniform, so that searching the log for it cannot match by chance.
    const std::string secret(64, 'c');
    backend.replyBody = Encryption::Encrypt(R"({"userIdDB": 5, "userSecret": ")" + secret + R"("})");
    reply(DBManager::login);
    EXPECT_EQ(DBManager::userSecret(), secret);
    // The next read has to go to the store, because the cached value is gone.
    vorn::SecuredPlayerPrefs::resetCaches();  // kept in the store, not only for this run
    EXPECT_EQ(DBManager::userSecret(), secret);

    // A login reply without one (the secret held is still valid) keeps it.
    backend.replyBody = Encryption::Encrypt(R"({"userIdDB": 5})");
    // Capturing starts after the secret has arrived, so every request logged from here on had one
    // to leave out.
    engine::LogCapture log;
    reply(DBManager::login);
    EXPECT_EQ(DBManager::userSecret(), secret);
    DBManager::setUserIdDB(5);
    reply(DBManager::saveData);
    reply([](auto done) { DBManager::sendScore(10.0f, done); });
    reply([](auto done) { DBManager::leaderboard(0, done); });
    reply(DBManager::inviteUser);
    reply([](auto done) { DBManager::loadInvitedGame(7, done); });
    reply(DBManager::checkServer);

    const auto sent = backend.requests();
    ASSERT_EQ(sent.size(), 8u);
    // The two logins and the four requests that act for the user carry the secret. The last two
    // leave it out even though one is held.
    const std::pair<const char*, bool> carries[] = {
        {"login.php", true},        {"login.php", true},           {"saveData.php", true},
        {"sendScore.php", true},    {"leaderboard.php", true},     {"inviteUser.php", true},
        {"loadInvitedGame.php", false}, {"checkServer.php", false},
    };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(carries[i].first);
        EXPECT_EQ(sent[i].file, carries[i].first);
        const Json& document = sent[i].document;
        if (i == 0) continue;  // sent before the secret arrived
        EXPECT_EQ(document.contains("userSecret"), carries[i].second);
        if (carries[i].second) {
            EXPECT_EQ(document["userSecret"], secret);
            // The secret follows all other keys, so their order is the same with or without it.
            EXPECT_EQ(keysOf(document).back(), "userSecret");
        }
    }
    // The logged request texts leave it out.
    EXPECT_TRUE(log.contains("formJson: "));
    // Counts only together with the line above, which shows that request texts were logged at all.
    EXPECT_FALSE(log.contains(secret));
}

TEST_F(DBManagerTest, OnlyACustomPartySendsItsSlots) {
    DBManager::setUserIdDB(5);
    // ABC is the only party the contents know, so ABC is not custom and NEW is.
    vorn::ContentsData::setJson(*JsonNode::parse(R"({"parties": {"ABC": {"name": "ABC"}}})").document);
    struct Case {
        const char* party;
        bool custom;
    };
    for (const Case c : {Case{"ABC", false}, Case{"NEW", true}}) {
        SCOPED_TRACE(c.party);
        // An empty game for each round keeps the first party's data out of the second.
        vorn::CurrentGame::setJson(JsonNode::object());
        vorn::CurrentGame::setPartyShortName(c.party);
        vorn::CurrentGame::setPartyName("Full name");
        vorn::CurrentGame::setLeaderName("Leader");
        // Both parties get a slot, so its absence for ABC is a choice of the request and not a
        // lack of data.
        vorn::CurrentGame::setPartySlotData("logo", 4);
        reply([](auto done) { DBManager::sendScore(100.0f, done); });
        const Json score = backend.requests().back().document;
        const Json& party = score["partyData"];
        EXPECT_EQ(party["party"], c.party);
        EXPECT_EQ(party["partyLong"], "Full name");
        EXPECT_EQ(party["leader"], "Leader");
        EXPECT_EQ(party["custom"], c.custom);
        EXPECT_EQ(party.contains("slots"), c.custom);
        if (c.custom) {
            EXPECT_EQ(party["slots"]["logo"], 4);
        }
    }
}

// Desktop is where people play, so their scores rank as they are; only the bots' runs sink.
TEST_F(DBManagerTest, ADesktopScoreIsNegatedOnlyForABotsRun) {
    DBManager::setUserIdDB(5);
    vorn::CurrentGame::setJson(JsonNode::object());
    vorn::CurrentGame::setPartyShortName("ABC");
    for (const bool bots : {false, true}) {
        SCOPED_TRACE(bots);
        DBManager::setBotScores(bots);
        reply([](auto done) { DBManager::sendScore(100.0f, done); });
        // The same score of 100 is sent as 100 for a player and as -100 for a bot, so only the
        // flag makes the difference.
        EXPECT_EQ(backend.requests().back().document["score"], bots ? -100.0 : 100.0);
    }
}

TEST_F(DBManagerTest, WithoutNetworkTheCallbackGetsNullBeforeTheCallReturnsAndNothingIsSent) {
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    const std::vector<std::function<void(DBManager::ResultAction)>> requests = {
        DBManager::login,
        DBManager::saveData,
        [](auto done) { DBManager::sendScore(1.0f, done); },
        [](auto done) { DBManager::leaderboard(0, done); },
        DBManager::inviteUser,
        [](auto done) { DBManager::loadInvitedGame(1, done); },
        DBManager::checkServer,
    };
    for (const auto& request : requests) {
        int calls = 0;
        bool wasNull = false;
        // The locals are captured by reference and checked right after the call, with no frame
        // between, so the callback has to come inside it.
        request([&](JsonNode r) {
            ++calls;
            wasNull = !r.exists();
        });
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(wasNull);
    }
    // A request that was merely queued would go out during these frames.
    engine::FrameLoop::runFrames(5);
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(DBManagerTest, SaveDataWithoutNetworkStillWritesTheSlotAndTheCloudCopy) {
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    vorn::CloudSave::setDataInit(true);
    // The game id chooses the slot: 2 leads to save_slot_2 here and cloud_save_slot_2 in the
    // cloud.
    vorn::CurrentGame::setGameIdDB(2);
    vorn::CurrentGame::setJson(*JsonNode::parse(gameText("Kept")).document);
    // Sent without a callback, and no frame runs before the checks, so both copies are written
    // before the call returns.
    DBManager::saveData();
    const std::string stored = vorn::SecuredPlayerPrefs::GetString("save_slot_2");
    auto saved = JsonNode::parse(stored);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved.document)["leaderName"].str(), "Kept");
    // The cloud copy opens to exactly the text in the local slot, so a later merge finds both
    // sides equal.
    EXPECT_EQ(Encryption::Decrypt(vorn::CloudSave::getString("cloud_save_slot_2")), stored);
    EXPECT_FALSE(vorn::CloudSave::getString("cloud_pemanent").empty());
}

TEST_F(DBManagerTest, ASaveBeforeAnyLoginIsKeptHereAndTheFirstAfterItIsSent) {
    vorn::CloudSave::setDataInit(true);
    vorn::CurrentGame::setGameIdDB(1);
    vorn::CurrentGame::setJson(*JsonNode::parse(gameText("Early")).document);
    // The id -1 means that no login has given a user yet.
    ASSERT_EQ(DBManager::userIdDB(), -1);
    engine::LogCapture log;
    // The network is up here; the null comes from the missing user alone. The local and cloud
    // copies are written all the same.
    EXPECT_FALSE(reply(DBManager::saveData).exists());
    EXPECT_TRUE(backend.requests().empty()) << "the backend refuses a save for no user";
    EXPECT_TRUE(log.contains("not sent"));
    auto saved = JsonNode::parse(vorn::SecuredPlayerPrefs::GetString("save_slot_1"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved.document)["leaderName"].str(), "Early");
    EXPECT_FALSE(vorn::CloudSave::getString("cloud_save_slot_1").empty());

    DBManager::setUserIdDB(5);
    EXPECT_TRUE(reply(DBManager::saveData).exists());
    const auto sent = backend.requests();
    // One request, not two: the early save is not held back and sent later, and the next save
    // carries the newer state anyway.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].file, "saveData.php");
    EXPECT_EQ(sent[0].document["userIdDB"], 5);
}

TEST_F(DBManagerTest, EveryRequestButTheLoginFailsAtOnceUntilALoginGaveAUser) {
    // The login is left out because it is what brings the user id.
    const std::pair<const char*, std::function<void(DBManager::ResultAction)>> requests[] = {
        {"saveData.php", DBManager::saveData},
        {"sendScore.php", [](auto done) { DBManager::sendScore(10.0f, done); }},
        {"leaderboard.php", [](auto done) { DBManager::leaderboard(0, done); }},
        {"inviteUser.php", DBManager::inviteUser},
        {"loadInvitedGame.php", [](auto done) { DBManager::loadInvitedGame(7, done); }},
        {"checkServer.php", DBManager::checkServer},
    };
    ASSERT_EQ(DBManager::userIdDB(), -1);
    for (const auto& [file, request] : requests) {
        SCOPED_TRACE(file);
        // A new capture for each request, so the line found below belongs to this file and not to
        // an earlier one.
        engine::LogCapture log;
        int calls = 0;
        bool wasNull = false;
        request([&](JsonNode r) {
            ++calls;
            wasNull = !r.exists();
        });
        EXPECT_EQ(calls, 1) << "answered inside the call";
        EXPECT_TRUE(wasNull);
        EXPECT_TRUE(log.contains(std::string(file) + " waits for a login"));
    }
    engine::FrameLoop::runFrames(5);
    EXPECT_TRUE(backend.requests().empty()) << "the backend never sees user -1";

    DBManager::setUserIdDB(5);
    // The same calls now get through, so the missing user was all that stopped them.
    for (const auto& [file, request] : requests) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(reply(request).exists());
        ASSERT_FALSE(backend.requests().empty());
        EXPECT_EQ(backend.requests().back().file, file);
        EXPECT_EQ(backend.requests().back().document["userIdDB"], 5);
    }
}

TEST_F(DBManagerTest, AnUnreadableProfileIsNeitherSavedNorSent) {
    DBManager::setUserIdDB(5);
    // Puts unreadable text straight into the store, past the layer that would encrypt it.
    engine::PrefsStore::current().setString(vorn::SecuredPlayerPrefs::storedKey("Permanent"), "Zm9v###damaged");
    vorn::SecuredPlayerPrefs::resetCaches();
    // Drops the profile in memory, so the next use has to face the damaged text.
    vorn::Permanent::clearAll();
    EXPECT_FALSE(reply(DBManager::saveData).exists());
    EXPECT_TRUE(backend.requests().empty());
    // The damaged text is still there unchanged: a save must not write an empty profile over data
    // that might yet be recovered.
    EXPECT_EQ(engine::PrefsStore::current().getString(vorn::SecuredPlayerPrefs::storedKey("Permanent")),
              "Zm9v###damaged");

    // Setting a profile outright ends the refusal, because there is a known state to save again.
    vorn::Permanent::setJson(*JsonNode::parse(R"({"gold": "2977"})").document);
    EXPECT_TRUE(reply(DBManager::saveData).exists());
    // Only this save arrived; the refused one was not sent afterwards.
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests()[0].file, "saveData.php");
}

TEST_F(DBManagerTest, AFailedRequestGivesNullAndALogLineNamingTheFile) {
    DBManager::setUserIdDB(5);
    // The body is still the valid default answer, so the null can only come from the status.
    backend.status = 500;
    engine::LogCapture log;
    EXPECT_FALSE(reply(DBManager::checkServer).exists());
    EXPECT_TRUE(log.contains("checkServer.php "));
}

TEST_F(DBManagerTest, AnEscapedCharacterInTheReplyArrivesAsItself) {
    DBManager::setUserIdDB(5);
    // The raw string keeps the escape as six plain characters in the reply, and reading the JSON
    // turns them into one letter.
    backend.replyBody = Encryption::Encrypt(R"({"name": "Ba\u00e7e"})");
    EXPECT_EQ(reply(DBManager::checkServer)["name"].str(), "Baçe");
}

TEST(DBManagerReply, ValidJsonIsTakenAsItIsAndOnlyBrokenTextIsUnescaped) {
    struct Case {
        const char* decrypted;
        const char* member;
        const char* expected;  // nullptr: no document
    };
    // The first four rows are valid JSON and must not be unescaped first: the quotes around hi
    // would end the string early, and a\\b would shrink to a\b, which JSON reads as a backspace.
    // The next two fail as JSON, since \x41 is no JSON escape and a key cannot start with a
    // backslash, and parse once unescaped. The last fails both ways.
    const Case cases[] = {
        {R"({"t": "Ba\u00e7e"})", "t", "Baçe"},
        {R"({"t": "say \"hi\""})", "t", "say \"hi\""},
        {R"({"t": "a\\b"})", "t", "a\\b"},
        {R"({"t": "http:\/\/x"})", "t", "http://x"},
        {R"({"t": "\x41"})", "t", "A"},
        {R"({\"t\": \"quoted\"})", "t", "quoted"},
        {"not json", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decrypted);
        const JsonNode document = DBManager::readReply(Encryption::Encrypt(c.decrypted));
        // The broken row has no member to look up, so it must leave the loop before the comparison
        // below.
        if (!c.expected) {
            EXPECT_FALSE(document.exists());
            continue;
        }
        ASSERT_TRUE(document.exists());
        EXPECT_EQ(document[c.member].str(), c.expected);
    }
    // Text that cannot be decrypted gives a missing document too, so callers have one failure to
    // test for.
    EXPECT_FALSE(DBManager::readReply("not an envelope").exists());
}

TEST(DBManagerReply, UnescapeReadsTheRegularExpressionEscapes) {
    // Two surrogate escapes join into one character: d83d and de00 make U+1F600, four bytes in
    // UTF-8. An escape without hex digits loses only its backslash, and a backslash at the very
    // end stays, as nothing follows it.
    const std::pair<const char*, std::string> cases[] = {
        {R"(\n\t\r\f\v\a\b\e)", "\n\t\r\f\v\a\b\x1b"},
        {R"(\u00e7\x41\.\\)", "çA.\\"},
        {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
        {R"(\uzzzz)", "uzzzz"},
        {"tail\\", "tail\\"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DBManager::unescape(text), expected);
    }
}

}  // namespace
}  // namespace startup_test
