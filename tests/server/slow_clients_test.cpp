// Clients that connect and then send nothing, or send a byte now and then, hold no worker:
// others are answered meanwhile, deadlines close them, one address cannot take every
// connection, and SIGTERM exits within its promise whatever they do.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A complete header block of 115 bytes announcing a 100-byte body that is not part of it. Sent
// whole as a prefix, it leaves the server waiting for the body; sent a byte at a time, it keeps
// the headers unfinished for 115 pauses.
const std::string kHeaders =
    "POST /login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
    "application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\n";

// Each connection costs a descriptor here and another in the server. A process started later
// inherits the raised limit, so tests call this before building ServerProcess.
void raiseDescriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Returns a blocking socket the caller must close, or -1 with nothing left open. The kernel
// completes a connect from the listen queue, so success does not show that the server has accepted
// it yet.
int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Connections that send `prefix` at once, then either sit idle or send `bytes` over and over
// one at a time, a byte each `pause`, from one thread, until destroyed.
class SlowConnections {
public:
    // Failed connects are skipped, so size() can fall short of count. fds_ is complete before the
    // thread starts and does not change afterwards, so both threads read it without a lock.
    SlowConnections(int port, int count, std::string bytes, std::chrono::milliseconds pause,
                const std::string& prefix = "")
        : bytes_(std::move(bytes)) {
        for (int i = 0; i < count; ++i) {
            int fd = connectTo(port);
            if (fd < 0) continue;
            fds_.push_back(fd);
            // MSG_NOSIGNAL turns a send to a closed connection into an error; SIGPIPE would
            // otherwise end the test process.
            if (!prefix.empty()) ::send(fd, prefix.data(), prefix.size(), MSG_NOSIGNAL);
        }
        if (bytes_.empty()) return;
        sender_ = std::thread([this, pause] {
            for (std::size_t at = 0; !done_; at = (at + 1) % bytes_.size()) {
                // MSG_DONTWAIT drops the byte when a socket buffer is full, so one stuck
                // connection cannot hold up the others.
                for (int fd : fds_) ::send(fd, &bytes_[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(pause);
            }
        });
    }
    ~SlowConnections() {
        // The thread must be joined before the descriptors are closed, or it could send into a
        // number the process has since reused.
        done_ = true;
        if (sender_.joinable()) sender_.join();
        for (int fd : fds_) close(fd);
    }
    std::size_t size() const { return fds_.size(); }
    // How many of the connections the server has closed, waiting up to `bound` for all.
    std::size_t closedWithin(std::chrono::milliseconds bound) const {
        auto deadline = Clock::now() + bound;
        // A closed connection stays readable at end of file, so without this mark each round would
        // count it again.
        std::vector<bool> closed(fds_.size(), false);
        std::size_t count = 0;
        while (count < fds_.size() && Clock::now() < deadline) {
            for (std::size_t i = 0; i < fds_.size(); ++i) {
                if (closed[i]) continue;
                pollfd poller{fds_[i], POLLIN, 0};
                char chunk[512];
                // recv gives 0 for an orderly close and a negative value for a reset. Bytes the
                // server sent before closing are read away, and a later round meets the close.
                if (poll(&poller, 1, 0) > 0 && recv(fds_[i], chunk, sizeof chunk, MSG_DONTWAIT) <= 0) {
                    closed[i] = true;
                    ++count;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return count;
    }

private:
    std::string bytes_;
    std::vector<int> fds_;
    std::atomic<bool> done_{false};
    std::thread sender_;
};

std::string writeSettings(const TempDir& dir, const std::string& json) {
    auto path = dir.path() / "settings.json";
    // The temporary stream is destroyed at the end of this statement, which flushes the file
    // before its path is handed out.
    std::ofstream(path) << json;
    return path.string();
}

bool loginAnswered(const ServerProcess& server) {
    Reply reply = server.post("login.php", Document{{"userIdDB", -1}, {"deviceId", "patient"}});
    return reply.status == 200 && reply.document.contains("userIdDB");
}

class SlowClients : public StoreTest {};

// Two workers face 400 open connections, so holding a worker for each would leave the logins
// waiting. The 60 s header timeout keeps deadlines from clearing the way, and the cap of 1000 is
// needed since all clients share 127.0.0.1.
TEST_P(SlowClients, LoginIsAnsweredWhileHundredsTrickleOrSitIdle) {
    raiseDescriptorLimit();
    ServerProcess server(dir.path(),
                         withStore({"--threads", "2", "--config",
                          writeSettings(dir, R"({"connections_per_address": 1000, "header_timeout": 60})")}));
    SlowConnections idle(server.port(), 200, "", 0ms);
    SlowConnections trickling(server.port(), 200, kHeaders, 200ms);
    ASSERT_EQ(idle.size() + trickling.size(), 400u);
    std::this_thread::sleep_for(300ms);

    for (int i = 0; i < 3; ++i) {
        auto start = Clock::now();
        EXPECT_TRUE(loginAnswered(server));
        EXPECT_LT(Clock::now() - start, 1s);
    }
    // They were only waited on, not dropped to make room.
    EXPECT_EQ(idle.closedWithin(0ms), 0u);
}

TEST_P(SlowClients, DeadlinesCloseIdleAndTricklingConnections) {
    ServerProcess server(dir.path(),
                         withStore({"--config", writeSettings(dir, R"({"header_timeout": 1, "body_timeout": 1})")}));
    SlowConnections idle(server.port(), 5, "", 0ms);
    // Trickled headers would take 115 x 50 ms = 5.75 s and the body below 100 x 50 ms = 5 s, so a
    // steady byte must not push the 1 s deadline back.
    SlowConnections trickleHeaders(server.port(), 5, kHeaders, 50ms);
    SlowConnections trickleBody(server.port(), 5, "x", 50ms, kHeaders);

    // Each would hold its connection for ever without a deadline; 1 s bounds each of them.
    EXPECT_EQ(idle.closedWithin(5000ms), 5u);
    EXPECT_EQ(trickleHeaders.closedWithin(5000ms), 5u);
    EXPECT_EQ(trickleBody.closedWithin(5000ms), 5u);
    EXPECT_TRUE(loginAnswered(server));
}

TEST_P(SlowClients, OneAddressCannotTakeEveryConnection) {
    ServerProcess server(dir.path(), withStore({"--config",
                                      writeSettings(dir, R"({"connections_per_address": 4, "header_timeout": 60})")}));
    // Three and one fill the cap of 4. The three sit behind a pointer so that they can be closed
    // mid-test while the fourth stays open.
    auto first = std::make_unique<SlowConnections>(server.port(), 3, "", 0ms);
    SlowConnections fourth(server.port(), 1, "", 0ms);
    // Gives the server time to accept these four first; otherwise one of the next two could take a
    // place under the cap.
    std::this_thread::sleep_for(200ms);
    SlowConnections over(server.port(), 2, "", 0ms);
    EXPECT_EQ(over.closedWithin(3000ms), 2u) << "connections past the cap are closed at once";
    EXPECT_EQ(first->closedWithin(0ms), 0u);

    // The server sees the closes in its own time; until then a login is refused at once.
    first.reset();
    auto deadline = Clock::now() + 10s;
    bool answered = loginAnswered(server);
    while (!answered && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        answered = loginAnswered(server);
    }
    EXPECT_TRUE(answered) << "a closed connection frees its place";
}

TEST_P(SlowClients, SigtermExitsWithinTheReadmesTenSeconds) {
    raiseDescriptorLimit();
    ServerProcess server(dir.path(),
                         withStore({"--config", writeSettings(dir, R"({"connections_per_address": 1000,
                              "header_timeout": 120, "body_timeout": 120})")}));
    SlowConnections idle(server.port(), 100, "", 0ms);
    SlowConnections trickleHeaders(server.port(), 100, kHeaders, 200ms);
    SlowConnections trickleBody(server.port(), 50, "x", 200ms, kHeaders);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(loginAnswered(server));

    auto start = Clock::now();
    // The trickling threads are still sending while the server stops, so unfinished requests with
    // 120 s deadlines must not hold up the exit.
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(idle.closedWithin(1000ms), idle.size());
}

INSTANTIATE_TEST_SUITE_P(Stores, SlowClients, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
