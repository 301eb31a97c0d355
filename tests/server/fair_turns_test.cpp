// A kept-alive connection gives its worker up when another connection is waiting for one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "server_process.h"

namespace vorn::server::testing {
namespace {

TEST(FairTurns, WaitingConnectionIsServedWhileAnotherKeepsSending) {
    TempDir dir;
    ServerProcess server(dir.path(), {"--threads", "1"});
    const std::string health = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    auto first = std::make_unique<RawConnection>(server.port());
    first->send(health);
    ASSERT_EQ(first->readReply().status, 200);  // the only worker now holds `first`

    RawConnection second(server.port());
    second.send(health);

    // `first` keeps the worker busy; once the server sees `second` waiting it tells `first`
    // to close, and `second` gets its answer.
    bool toldToClose = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!toldToClose && std::chrono::steady_clock::now() < deadline) {
        first->send(health);
        RawReply reply = first->readReply();
        ASSERT_EQ(reply.status, 200);
        toldToClose = reply.headers.find("Connection: close") != std::string::npos;
    }
    EXPECT_TRUE(toldToClose);
    first.reset();  // as HTTP/1.1 asks of a client told to close
    EXPECT_EQ(second.readReply().status, 200);
}

}  // namespace
}  // namespace vorn::server::testing
