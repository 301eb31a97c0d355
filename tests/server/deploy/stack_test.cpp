// The whole deployment on loopback, as server/deploy/local-stack.sh brings it up: nginx with
// TLS in front of two vorn-server instances on one database. A client logs in and saves through
// nginx and every instance reads the save; songs come from nginx itself; another user's
// number without its secret changes nothing; an instance killed under load loses no
// acknowledged save while the other goes on answering.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "base/encryption.h"

namespace {

namespace fs = std::filesystem;
using Document = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Which store the stack's instances use.
const char* kStore = "postgres";

// Runs the command through the shell and returns what it printed, with stderr folded in so that a
// failed assertion can show the reason.
std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int code = pclose(pipe);
    // A shell ended by a signal has no exit code; -1 makes that count as a failure too.
    if (status) *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    return output;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which waitForEnd
// takes as the sign that a process is gone.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// One value of the stack's settings file, quotes taken off.
std::string setting(const fs::path& env, const std::string& name) {
    std::istringstream lines(readFile(env));
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" is part of the match, so asking for VORN_STACK would not pick up the line of
        // VORN_STACK_DIR.
        if (line.compare(0, name.size() + 1, name + "=") != 0) continue;
        std::string value = line.substr(name.size() + 1);
        // Only the opening quote is looked for; the last character is then dropped as its partner.
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    // A name that is absent looks the same to the caller as one with an empty value.
    return {};
}

struct Endpoint {
    std::string host;
    int port = 0;
};

Endpoint endpointOf(const std::string& address) {
    auto colon = address.rfind(':');
    return {address.substr(0, colon), std::stoi(address.substr(colon + 1))};
}

// What a test needs from one reply. The document stays null when there was no answer or nothing
// came out of the decryption.
struct Answer {
    int status = 0;  // 0: no answer
    Document document;
    std::string requestId;
};

// The JSON is encrypted first and percent-encoded last, so that a "+" or "&" in the encrypted text
// would not be read as form syntax.
std::string formBody(const Document& request) {
    return "data=" + httplib::detail::encode_query_param(vorn::Encryption::Encrypt(request.dump()));
}

// A template so that the same exchange works over TLS through nginx and over plain HTTP straight
// to an instance. A transport failure is reported as status 0 and not as an exception.
template <class Client>
Answer post(Client& client, const std::string& file, const Document& request) {
    auto result = client.Post(("/" + file).c_str(), formBody(request), "application/x-www-form-urlencoded");
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.requestId = result->get_header_value("X-Request-Id");
    std::string text = vorn::Encryption::Decrypt(result->body);
    // With exceptions turned off, a body that is not JSON becomes a discarded document, and the
    // test fails on its checks instead of on a throw.
    if (!text.empty()) answer.document = Document::parse(text, nullptr, false);
    return answer;
}

// A claimed number of -1 is sent by an install that has none yet. Unlike save, this sends the
// userSecret field even when it is empty.
Document login(int claimed, const std::string& device, const std::string& gameUser,
               const std::string& secret) {
    return {{"userIdDB", claimed}, {"deviceId", device}, {"gameUserId", gameUser},
            {"username", "Ayla"},  {"platform", 2},      {"appVersion", 10600},
            {"playTime", 1},       {"dataVersion", 0},   {"mapVersion", 0},
            {"langVersion", 0},    {"userSecret", secret}};
}

// Gold is the whole profile and is sent as text, so a stored profile can be compared in one piece
// with {"gold", "321"}.
Document save(int userId, const std::string& secret, int gold) {
    Document request = {{"userIdDB", userId}, {"appVersion", 10600},
                        {"permanent", {{"gold", std::to_string(gold)}}}};
    // Without a secret the field is left out altogether, which lets a test send a request that
    // carries none.
    if (!secret.empty()) request["userSecret"] = secret;
    return request;
}

// True once the process has ended: gone, or a zombie nobody has reaped yet (it is not our
// child). Bounded.
bool waitForEnd(pid_t pid) {
    // 500 tries 10 ms apart give the process about five seconds.
    for (int i = 0; i < 500; ++i) {
        std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        // The process name stands in parentheses and may hold a ")" itself, so the state is read
        // after the last one: in "12 (a) b) Z 1" that leaves " Z 1".
        auto close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && stat.compare(close + 1, 3, " Z ") == 0))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Id 0 means the login failed; the tests assert a positive id before they use a player they depend
// on.
struct Player {
    int id = 0;
    std::string secret;
};

// One stack serves every test of the suite, so the database keeps what earlier tests wrote. Tests
// therefore use their own device names and games accounts, and one that stops the database or an
// instance has to bring it up again before it ends.
class Stack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int status = 0;
        std::string output = run(std::string("STORE=") + kStore + " INSTANCES=2 '" VORN_SOURCE_DIR
                                 "/server/deploy/local-stack.sh' up '" VORN_BINARY_DIR "'",
                                 &status);
        // The folder is picked up before success is checked, so that TearDownTestSuite can take
        // down a stack that came up only in part.
        std::smatch found;
        if (std::regex_search(output, found, std::regex("^(/tmp/vorn-stack\\.[A-Za-z0-9]+)\n")))
            folder_ = found[1].str();
        // On failure the port stays 0 and the script's output is kept; SetUp then fails each test
        // and prints that output.
        if (status != 0 || !std::regex_search(output, found, std::regex("url https://127\\.0\\.0\\.1:([0-9]+)/"))) {
            upOutput_ = output;
            return;
        }
        nginxPort_ = std::stoi(found[1].str());
    }

    static void TearDownTestSuite() {
        if (!folder_.empty()) run("'" VORN_SOURCE_DIR "/server/deploy/local-stack.sh' down " + folder_);
        folder_.clear();
    }

    // A fatal failure in SetUp keeps the test body from running, so no test goes on to talk to
    // port 0.
    void SetUp() override { ASSERT_GT(nginxPort_, 0) << upOutput_; }

    static fs::path env() { return fs::path(folder_) / "stack.env"; }
    // Reads the space-separated host:port list afresh from stack.env. Order matters to the kill
    // test, which ends instance-1 and takes entry [1] as the survivor and entry [0] as the one
    // brought back.
    static std::vector<Endpoint> instances() {
        std::vector<Endpoint> list;
        std::istringstream words(setting(env(), "VORN_INSTANCES"));
        std::string word;
        while (words >> word) list.push_back(endpointOf(word));
        return list;
    }
    static fs::path stackDir() { return setting(env(), "VORN_STACK_DIR"); }

    // Certificate checking stays on, with the stack's own tls.crt as the trusted root, so the TLS
    // setup is tested along with the requests. Keep-alive lets one client send many requests over
    // one connection, and the timeouts turn a hang into a failed request.
    static std::unique_ptr<httplib::SSLClient> nginx() {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", nginxPort_);
        client->set_ca_cert_path((fs::path(folder_) / "tls.crt").c_str());
        client->enable_server_certificate_verification(true);
        client->set_keep_alive(true);
        client->set_connection_timeout(5);
        client->set_read_timeout(10);
        return client;
    }
    // Goes around nginx, so that a test knows which instance gave the answer.
    static httplib::Client direct(const Endpoint& instance) {
        httplib::Client client(instance.host, instance.port);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        return client;
    }

    // Logs in without a number or a secret and takes both from the reply. Anything but a 200 gives
    // the default Player with id 0.
    static Player newPlayer(httplib::SSLClient& client, const std::string& device,
                            const std::string& gameUser) {
        Answer answer = post(client, "login.php", login(-1, device, gameUser, ""));
        if (answer.status != 200) return {};
        return {answer.document["userIdDB"].get<int>(), answer.document["userSecret"].get<std::string>()};
    }

    // The profile an instance hands a new install of the games account: what it has stored.
    static Document storedProfile(const Endpoint& instance, const std::string& gameUser) {
        auto client = direct(instance);
        Answer answer = post(client, "login.php", login(-1, "reader-" + gameUser, gameUser, ""));
        // A failed login, or a reply without a profile, gives a null document, which equals none
        // of the profiles the tests expect.
        if (answer.status != 200) return {};
        return answer.document.value("permanent", Document());
    }

    // Static because SetUpTestSuite fills them once for all tests, before any fixture object
    // exists.
    static std::string folder_;
    static std::string upOutput_;
    static int nginxPort_;
};

std::string Stack::folder_;
std::string Stack::upOutput_;
int Stack::nginxPort_ = 0;

// nginx hands the save to one instance, so finding it through both shows that it lies in the
// shared database and not in one process.
TEST_F(Stack, ASaveThroughNginxIsReadByEveryInstance) {
    auto client = nginx();
    Player player = newPlayer(*client, "phone-1", "G:save");
    ASSERT_GT(player.id, 0);
    Answer saved = post(*client, "saveData.php", save(player.id, player.secret, 321));
    ASSERT_EQ(saved.status, 200);
    // nginx's request id reached the instance and came back.
    EXPECT_TRUE(std::regex_match(saved.requestId, std::regex("[0-9a-f]{32}"))) << saved.requestId;

    ASSERT_EQ(instances().size(), 2u);
    for (const Endpoint& instance : instances()) {
        SCOPED_TRACE(instance.port);
        EXPECT_EQ(storedProfile(instance, "G:save"), (Document{{"gold", "321"}}));
    }
}

TEST_F(Stack, RefusalsAreLoggedUnderNginxsRequestId) {
    auto client = nginx();
    Answer refused = post(*client, "saveData.php", save(999999, "", 1));
    ASSERT_EQ(refused.status, 403);
    // With an empty id the search below would match any line up to "request_id=" and prove nothing
    // about the id.
    ASSERT_FALSE(refused.requestId.empty());
    std::string logs;
    // Either instance may have handled the request, so both logs are searched as one text.
    for (int i = 1; i <= 2; ++i) logs += readFile(stackDir() / "logs" / ("instance-" + std::to_string(i) + ".log"));
    EXPECT_NE(logs.find("saveData.php refused (403): unknown user 999999 request_id=" + refused.requestId),
              std::string::npos);
}

TEST_F(Stack, SongsComeFromNginxAndMetricsOnlyFromTheInstances) {
    auto client = nginx();
    const fs::path song = fs::path(VORN_SOURCE_DIR) / "content" / "mp3" / "acik_ufuk.mp3";
    auto whole = client->Get("/mp3/acik_ufuk.mp3");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "audio/mpeg");
    EXPECT_EQ(whole->body, readFile(song));
    auto part = client->Get("/mp3/acik_ufuk.mp3", {{"Range", "bytes=10-19"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    // Range ends are inclusive: 10-19 is ten bytes, hence substr(10, 10).
    EXPECT_EQ(part->body, readFile(song).substr(10, 10));
    // A dot file, an encoded slash that would climb out of the folder, a song that does not exist
    // and the metrics page: from outside all four look equally absent.
    for (const char* refused : {"/mp3/.hidden", "/mp3/..%2fLang.json", "/mp3/missing.mp3", "/metrics"}) {
        SCOPED_TRACE(refused);
        auto answer = client->Get(refused);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
    }

    // Metrics are asked of the instances directly, since nginx answers 404 for them. The newline
    // in the searched text pins the mp3 counter to exactly 0.
    for (const Endpoint& instance : instances()) {
        SCOPED_TRACE(instance.port);
        auto metrics = direct(instance).Get("/metrics");
        ASSERT_TRUE(metrics);
        EXPECT_EQ(metrics->status, 200);
        // The songs never reached an instance.
        EXPECT_NE(metrics->body.find("vorn_http_requests_total{endpoint=\"mp3\",status=\"2xx\"} 0\n"),
                  std::string::npos);
        EXPECT_NE(metrics->body.find("vorn_store_operation_duration_seconds_count"), std::string::npos);
    }
}

TEST_F(Stack, AnotherUsersNumberWithoutItsSecretChangesNothing) {
    auto client = nginx();
    Player victim = newPlayer(*client, "victim-phone", "G:victim");
    ASSERT_GT(victim.id, 0);
    ASSERT_EQ(post(*client, "saveData.php", save(victim.id, victim.secret, 500)).status, 200);
    Player attacker = newPlayer(*client, "attacker-phone", "none");

    Document party = {{"party", "BYP"}, {"partyLong", "Bereket Yolu"}, {"leader", "X"}, {"custom", false}};
    // No secret, a made-up one, and a real one that belongs to another user. The last shows that a
    // secret counts only for the number it was issued with.
    for (const std::string& secret : {std::string(), std::string(64, 'f'), attacker.secret}) {
        SCOPED_TRACE(secret.empty() ? "no secret" : secret);
        EXPECT_EQ(post(*client, "saveData.php", save(victim.id, secret, 1)).status, 403);
        Document score = {{"userIdDB", victim.id}, {"appVersion", 10600}, {"username", "Mallory"},
                          {"votesRatio", 99.0},    {"score", 99999.0},    {"partyData", party}};
        if (!secret.empty()) score["userSecret"] = secret;
        EXPECT_EQ(post(*client, "sendScore.php", score).status, 403);
    }
    // Each refused save carried gold 1, so a stored 500 proves that none of them was written.
    for (const Endpoint& instance : instances())
        EXPECT_EQ(storedProfile(instance, "G:victim"), (Document{{"gold", "500"}}));
    Answer board = post(*client, "leaderboard.php", Document{{"userIdDB", -1}, {"type", 0}});
    ASSERT_EQ(board.status, 200);
    // The name Mallory is sent only in the refused scores, so finding it anywhere in the reply
    // would mean one was stored.
    EXPECT_EQ(board.document.dump().find("Mallory"), std::string::npos);
}

TEST_F(Stack, WhileTheDatabaseIsDownInstancesAreNotReadyAndAcknowledgeNothing) {
    auto client = nginx();
    Player player = newPlayer(*client, "outage-phone", "G:outage");
    ASSERT_GT(player.id, 0);
    ASSERT_EQ(post(*client, "saveData.php", save(player.id, player.secret, 10)).status, 200);

    const fs::path data = fs::path(folder_) / "postgres" / "data";
    // Takes the newest installed PostgreSQL by version sort. As root it switches to nobody,
    // because pg_ctl refuses to run as root. "-m fast" disconnects the instances instead of
    // waiting for them to leave, and "-w" returns only once the shutdown is over, so the checks
    // below meet a stopped database.
    std::string stop = "pg=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1); "
                       "if [ \"$(id -u)\" = 0 ]; then as='setpriv --reuid=nobody --regid=nogroup "
                       "--clear-groups --'; fi; $as \"$pg/pg_ctl\" -D '" + data.string() + "' -m fast -w stop";
    int status = 0;
    std::string output = run(stop, &status);
    ASSERT_EQ(status, 0) << output;

    for (const Endpoint& instance : instances()) {
        auto health = direct(instance).Get("/health");
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 503) << instance.port;
    }
    // Gold 11 must be refused, not just delayed: after the restart the stored value is still
    // expected to be 10.
    EXPECT_EQ(post(*client, "saveData.php", save(player.id, player.secret, 11)).status, 503);

    // Started again, the instances reconnect by themselves.
    output = run("'" VORN_SOURCE_DIR "/server/deploy/vorn-stack' up '" + env().string() + "'", &status);
    ASSERT_EQ(status, 0) << output;
    for (const Endpoint& instance : instances()) {
        // A connection the restart closed is found out by the request that meets it.
        int health = 0;
        // The first try goes out at once and the others 100 ms apart, which allows about five
        // seconds for recovery. No answer counts as 0 and is tried again.
        for (int tries = 0; tries < 50 && health != 200; ++tries) {
            if (tries > 0) std::this_thread::sleep_for(100ms);
            auto answer = direct(instance).Get("/health");
            health = answer ? answer->status : 0;
        }
        EXPECT_EQ(health, 200) << instance.port;
        EXPECT_EQ(storedProfile(instance, "G:outage"), (Document{{"gold", "10"}}));
    }
}

// Last: it kills an instance, and brings it back up at the end.
TEST_F(Stack, AnInstanceKilledUnderLoadLosesNoAcknowledgedSave) {
    constexpr int kClients = 16;
    // Each thread writes only its own Saver, and the main thread reads them after the join, so
    // plain ints are enough.
    struct Saver {
        Player player;
        std::string gameUser;
        int acknowledged = 0;  // the last gold a 200 answered
        int attempted = 0;     // the last gold sent
        int failed = 0;
        int answeredAfterKill = 0;
        int failedOnceThrough = 0;  // failures after a save went through the other instance
    };
    // Sized once, before the threads start: they hold references to the elements, which a growing
    // vector would leave dangling.
    std::vector<Saver> savers(kClients);
    {
        // All players are created before the load starts, so the kill can only hit saves and never
        // a login.
        auto client = nginx();
        for (int i = 0; i < kClients; ++i) {
            savers[i].gameUser = "G:load-" + std::to_string(i);
            savers[i].player = newPlayer(*client, "load-phone-" + std::to_string(i), savers[i].gameUser);
            ASSERT_GT(savers[i].player.id, 0);
        }
    }
    std::atomic<bool> killed{false}, done{false};
    std::vector<std::thread> threads;
    for (Saver& saver : savers) {
        threads.emplace_back([&saver, &killed, &done] {
            auto client = nginx();
            // Gold rises by one with each request, so the stored amount tells exactly which save
            // was written last.
            for (int gold = 1; !done && gold < 1000000; ++gold) {
                // Read before sending: a save that set out before the flag was raised does not
                // count as one after the kill, even if its answer comes later.
                bool afterKill = killed;
                saver.attempted = gold;
                Answer answer = post(*client, "saveData.php", save(saver.player.id, saver.player.secret, gold));
                if (answer.status == 200) {
                    saver.acknowledged = gold;
                    if (afterKill) ++saver.answeredAfterKill;
                } else {
                    ++saver.failed;
                    // Failures up to a client's first acknowledged save after the kill are
                    // forgiven; from then on each one counts against the stack.
                    if (saver.answeredAfterKill > 0) ++saver.failedOnceThrough;
                }
            }
        });
    }
    // Lets the savers build up load, so that the kill falls among requests under way.
    std::this_thread::sleep_for(1s);
    const pid_t victim = std::stoi(readFile(stackDir() / "run" / "instance-1.pid"));
    // SIGKILL cannot be caught, so the instance gets no chance to finish its requests or close
    // anything in order.
    ASSERT_EQ(kill(victim, SIGKILL), 0);
    // Saves count as after the kill only once the process has ended (its sockets closed).
    ASSERT_TRUE(waitForEnd(victim));
    killed = true;
    std::this_thread::sleep_for(2s);
    done = true;
    for (auto& thread : threads) thread.join();

    int sent = 0, failed = 0;
    for (const Saver& saver : savers) {
        // Gold starts at 1 and grows by one per request, so the last amount sent is also the
        // number of saves sent.
        sent += saver.attempted;
        failed += saver.failed;
    }
    RecordProperty("saves_sent", sent);
    RecordProperty("saves_failed", failed);

    const Endpoint survivor = instances()[1];
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.gameUser);
        EXPECT_GT(saver.answeredAfterKill, 0) << "the other instance went on answering every client";
        // Only saves under way at the kill fail (nginx sends no POST twice); none after.
        EXPECT_EQ(saver.failedOnceThrough, 0) << saver.failed << " failed in all";
        Document stored = storedProfile(survivor, saver.gameUser);
        ASSERT_TRUE(stored.is_object());
        int gold = std::stoi(stored["gold"].get<std::string>());
        // With 40 acknowledged and 41 attempted, both 40 and 41 are right: a save may reach the
        // database although its answer was lost. Less than 40 would mean a confirmed save is gone.
        EXPECT_GE(gold, saver.acknowledged) << "an acknowledged save was lost";
        EXPECT_LE(gold, saver.attempted);
    }

    // Up again brings back what is not running.
    int status = 0;
    std::string output = run("'" VORN_SOURCE_DIR "/server/deploy/vorn-stack' up '" + env().string() + "'", &status);
    ASSERT_EQ(status, 0) << output;
    // Entry [0] is the instance that was killed.
    auto health = direct(instances()[0]).Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

}  // namespace
