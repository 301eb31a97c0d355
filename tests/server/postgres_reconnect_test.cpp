// The PostgreSQL store when the database goes away: the lost connection is dropped and a new
// one tried, a failed attempt holds further attempts off for a pause (requests fail at once
// meanwhile instead of each trying again), and once the database is back the next attempt
// after the pause connects.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "server/postgres_storage.h"
#include "server_process.h"
#include "test_database.h"

namespace vorn::server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPause = 500ms;  // the store's pause after a failed attempt

sockaddr_un socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// Stands between the store and the cluster on a Unix socket of its own. It counts the
// connections made to it; while cut, it drops the ones it carries and every new one, as a
// database that went away does.
class CuttableProxy {
public:
    CuttableProxy(const std::filesystem::path& dir, std::string upstreamSocket)
        : dir_(dir), upstream_(std::move(upstreamSocket)) {
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress((dir / ".s.PGSQL.5432").string());
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener_, 16) != 0)
            throw std::runtime_error("the proxy cannot listen");
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~CuttableProxy() {
        stop_ = true;
        acceptor_.join();
        cut();
        for (std::thread& pump : pumps_) pump.join();
        for (int fd : carried_) close(fd);
        close(listener_);
    }
    std::string host() const { return dir_.string(); }
    int connections() const { return connections_; }
    void cut() {
        cut_ = true;
        std::lock_guard lock(mutex_);
        for (int fd : carried_) shutdown(fd, SHUT_RDWR);
    }
    void restore() { cut_ = false; }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            const int server = cut_ ? -1 : socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = socketAddress(upstream_);
            if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                if (server >= 0) close(server);
                close(client);
                continue;
            }
            std::lock_guard lock(mutex_);
            carried_.push_back(client);
            carried_.push_back(server);
            pumps_.emplace_back([client, server] { pump(client, server); });
            pumps_.emplace_back([client, server] { pump(server, client); });
        }
    }
    static void pump(int from, int to) {
        char buffer[8192];
        for (;;) {
            const ssize_t got = read(from, buffer, sizeof(buffer));
            if (got <= 0) break;
            if (send(to, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got) break;
        }
        shutdown(from, SHUT_RDWR);
        shutdown(to, SHUT_RDWR);
    }

    std::filesystem::path dir_;
    std::string upstream_;
    int listener_ = -1;
    std::atomic<int> connections_{0};
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<int> carried_;
    std::vector<std::thread> pumps_;
    std::thread acceptor_;
};

TEST(PostgresReconnect, ALostConnectionIsTriedAgainOncePerPauseAndConnectsWhenTheDatabaseIsBack) {
    TempDir dir;
    TestDatabase database(Backend::Postgres, dir.path());
    std::smatch host;
    const std::string conninfo = database.conninfo();
    ASSERT_TRUE(std::regex_search(conninfo, host, std::regex(R"(host=(\S+))")));
    CuttableProxy proxy(dir.path(), host[1].str() + "/.s.PGSQL.5432");
    PostgresStorage storage(std::regex_replace(conninfo, std::regex(R"(host=\S+)"), "host=" + proxy.host()), 2);
    ASSERT_TRUE(storage.ping());
    const int beforeOutage = proxy.connections();

    proxy.cut();
    const auto outage = Clock::now();
    int failed = 0;
    while (Clock::now() - outage < 3 * kPause) {
        if (!storage.ping()) ++failed;
        std::this_thread::sleep_for(1ms);
    }
    const auto down = Clock::now() - outage;
    const int attempts = proxy.connections() - beforeOutage;
    EXPECT_GT(failed, 50) << "every request during the outage fails";
    // One attempt when the loss is found, then at most one a pause, however many requests.
    EXPECT_GE(attempts, 2) << "tried again after the pause";
    EXPECT_LE(attempts, 2 + static_cast<int>(down / kPause)) << failed << " requests";

    proxy.restore();
    std::this_thread::sleep_for(kPause);
    const int beforeReturn = proxy.connections();
    EXPECT_TRUE(storage.ping()) << "past the pause, the next request connects";
    EXPECT_EQ(proxy.connections() - beforeReturn, 1);
    EXPECT_TRUE(storage.ping());
    EXPECT_EQ(proxy.connections() - beforeReturn, 1) << "the new connection is kept";
}

}  // namespace
}  // namespace vorn::server::testing
