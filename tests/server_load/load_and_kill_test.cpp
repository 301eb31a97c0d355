// vorn-server under wrk load on loopback, on each store: a 30 s mix of login, saveData and
// leaderboard at 64 connections answers everything, and a SIGKILL in the middle of such load
// followed by a restart loses no profile save that had been acknowledged.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "base/encryption.h"
#include "tests/server/server_process.h"
#include "tests/server/store_fixture.h"

namespace {

using namespace std::chrono_literals;
using vorn::server::testing::Document;
using vorn::server::testing::ServerProcess;
using vorn::server::testing::StoreTest;

struct WrkResult {
    bool ran = false;
    long requests = 0, ok = 0, non200 = 0, timeouts = 0, connectErrors = 0, readErrors = 0, writeErrors = 0;
    double rps = 0, p99Ms = 0;
    std::string output;
};

std::string formBody(const Document& request) {
    return "data=" + httplib::detail::encode_query_param(vorn::Encryption::Encrypt(request.dump()));
}

Document loginRequest(long long userId, const std::string& device) {
    return {{"userIdDB", userId}, {"deviceId", device}, {"gameUserId", "none"}, {"username", device},
            {"platform", 0}, {"appVersion", 10500}, {"playTime", 1}, {"dataVersion", 1},
            {"mapVersion", 1}, {"langVersion", 1}};
}

Document saveRequest(long long userId, int gold) {
    return {{"userIdDB", userId}, {"appVersion", 10500},
            {"permanent", {{"gold", std::to_string(gold)}, {"owned", {{"desk_oak", true}}}}}};
}

long long logIn(const ServerProcess& server, const std::string& device) {
    const auto reply = server.post("login.php", loginRequest(-1, device));
    if (reply.status != 200 || !reply.document.contains("userIdDB")) return -1;
    return reply.document["userIdDB"].get<long long>();
}

// Writes the three bodies the wrk script posts, for a user that exists and has a score.
void writeMixBodies(const ServerProcess& server, const std::filesystem::path& dir) {
    const long long user = logIn(server, "load-device");
    ASSERT_GT(user, 0);
    const auto score = server.post("sendScore.php", {{"userIdDB", user}, {"appVersion", 10500}, {"username", "load"},
                                                     {"votesRatio", 40.5}, {"score", 1200}, {"partyData", Document::object()}});
    ASSERT_EQ(score.status, 200);
    std::ofstream(dir / "login.body") << formBody(loginRequest(user, "load-device"));
    std::ofstream(dir / "savedata.body") << formBody(saveRequest(user, 7));
    std::ofstream(dir / "leaderboard.body") << formBody({{"userIdDB", user}, {"type", 0}});
}

WrkResult runWrk(int port, const std::filesystem::path& bodies, int seconds, int connections) {
    WrkResult result;
    const std::string command = "BODIES='" + bodies.string() + "' wrk -t 4 -c " + std::to_string(connections) + " -d " +
                                std::to_string(seconds) + "s --timeout 5s -s '" VORN_SOURCE_DIR
                                "/tests/server_load/mix.lua' http://127.0.0.1:" + std::to_string(port) + "/ 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        result.output += line;
        if (std::sscanf(line,
                        "RESULT requests=%ld ok=%ld non200=%ld rps=%lf p99_ms=%lf timeouts=%ld connect_errors=%ld "
                        "read_errors=%ld write_errors=%ld",
                        &result.requests, &result.ok, &result.non200, &result.rps, &result.p99Ms, &result.timeouts,
                        &result.connectErrors, &result.readErrors, &result.writeErrors) == 9) {
            result.ran = true;
        }
    }
    pclose(pipe);
    return result;
}

bool haveWrk() { return std::system("command -v wrk >/dev/null 2>&1") == 0; }

class ServerLoad : public StoreTest {};

TEST_P(ServerLoad, ThirtySecondsOfMixedRequestsAreAllAnswered) {
    ASSERT_TRUE(haveWrk()) << "wrk is missing (Debian package wrk)";
    ServerProcess server(dir.path(), withStore({"--threads", "64"}));
    ASSERT_GT(server.port(), 0);
    writeMixBodies(server, dir.path());

    const WrkResult load = runWrk(server.port(), dir.path(), 30, 64);
    ASSERT_TRUE(load.ran) << load.output;
    EXPECT_GT(load.ok, 1000) << load.output;
    EXPECT_EQ(load.non200, 0) << load.output;
    EXPECT_EQ(load.timeouts, 0) << load.output;
    EXPECT_EQ(load.connectErrors, 0) << load.output;
    EXPECT_EQ(load.ok, load.requests) << load.output;
    RecordProperty("rps", std::to_string(load.rps));
    RecordProperty("p99_ms", std::to_string(load.p99Ms));
    // Still serving after the load.
    EXPECT_GT(logIn(server, "after-load"), 0);
}

TEST_P(ServerLoad, KillDuringLoadLosesNoAcknowledgedSave) {
    ASSERT_TRUE(haveWrk()) << "wrk is missing (Debian package wrk)";
    constexpr int kSavers = 8;
    std::vector<long long> users(kSavers);
    std::vector<std::atomic<int>> acknowledged(kSavers);
    {
        auto server = std::make_unique<ServerProcess>(dir.path(), withStore({"--threads", "64"}));
        ASSERT_GT(server->port(), 0);
        writeMixBodies(*server, dir.path());
        for (int i = 0; i < kSavers; ++i) {
            users[i] = logIn(*server, "saver-" + std::to_string(i));
            ASSERT_GT(users[i], 0);
        }
        auto load = std::async(std::launch::async, [&] { return runWrk(server->port(), dir.path(), 6, 64); });
        // Each saver sends its profile with a gold count one higher each time and remembers
        // the last one the server acknowledged; it stops at the first save without an answer.
        std::vector<std::thread> savers;
        for (int i = 0; i < kSavers; ++i) {
            savers.emplace_back([&, i] {
                for (int gold = 1;; ++gold) {
                    const auto reply = server->post("saveData.php", saveRequest(users[i], gold));
                    if (reply.status != 200) return;
                    if (reply.document.value("saved", false)) acknowledged[i] = gold;
                }
            });
        }
        // The kill lands once every saver has had a few saves acknowledged: a slow build on a
        // busy machine takes longer than the 3 s a plain one needs.
        std::this_thread::sleep_for(3s);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline &&
               !std::all_of(acknowledged.begin(), acknowledged.end(), [](const auto& a) { return a > 10; }))
            std::this_thread::sleep_for(50ms);
        server->signal(SIGKILL);
        for (auto& saver : savers) saver.join();
        EXPECT_EQ(server->waitForExit(), -1);  // killed, not exited
        load.get();
    }
    int total = 0;
    for (int i = 0; i < kSavers; ++i) {
        ASSERT_GT(acknowledged[i].load(), 10) << "saver " << i << " barely ran";
        total += acknowledged[i];
    }
    RecordProperty("acknowledged_saves", total);

    ServerProcess restarted(dir.path(), withStore({"--threads", "64"}));
    ASSERT_GT(restarted.port(), 0);
    for (int i = 0; i < kSavers; ++i) {
        // A fresh install on the saver's device gets that user's stored profile back.
        const auto reply = restarted.post("login.php", loginRequest(-1, "saver-" + std::to_string(i)));
        ASSERT_EQ(reply.status, 200);
        ASSERT_EQ(reply.document["userIdDB"].get<long long>(), users[i]);
        ASSERT_EQ(reply.document["setFromDB"].get<int>(), 1) << reply.body;
        const int stored = std::stoi(reply.document["permanent"]["gold"].get<std::string>());
        // The last acknowledged save, or the one in flight when the server died.
        EXPECT_GE(stored, acknowledged[i].load()) << "saver " << i;
        EXPECT_LE(stored, acknowledged[i].load() + 1) << "saver " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerLoad, vorn::server::testing::kBothBackends,
                         vorn::server::testing::backendName);

}  // namespace
