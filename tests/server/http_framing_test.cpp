// How requests travel: a declared or chunked body over its request's limit is refused before
// it is read, Expect: 100-continue is honoured, pipelined requests are answered in order, and
// a malformed request is told so.
#include <gtest/gtest.h>

#include <cstdio>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

std::string loginBody() {
    return "data=" + httplib::detail::encode_query_param(Encryption::Encrypt(
                         Document{{"userIdDB", -1}, {"deviceId", "framing"}}.dump()));
}

std::string post(const std::string& file, const std::string& extraHeaders, const std::string& body) {
    return "POST /" + file + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + extraHeaders + "\r\n" + body;
}

std::string withLength(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n";
}

std::string chunk(const std::string& bytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + bytes + "\r\n";
}

class HttpFraming : public StoreTest {
protected:
    ServerProcess server{dir.path(), withStore()};
};

TEST_P(HttpFraming, BodiesOverTheirLimitAreRefusedUnread) {
    // Login takes 8 KB: a declared megabyte is refused with nothing of it sent.
    RawConnection declared(server.port());
    declared.send(post("login.php", "Content-Length: 1048576\r\n", ""));
    RawReply refused = declared.readReply();
    EXPECT_EQ(refused.status, 413);
    EXPECT_TRUE(Document::parse(Encryption::Decrypt(refused.body), nullptr, false).contains("error"));
    EXPECT_TRUE(server.waitForLog("login.php refused (413)"));

    // A chunked body is cut off once it grows past the limit.
    RawConnection chunked(server.port());
    chunked.send(post("login.php", "Transfer-Encoding: chunked\r\n", ""));
    for (int i = 0; i < 3; ++i) chunked.send(chunk(std::string(4096, 'x')));
    EXPECT_EQ(chunked.readReply().status, 413);

    // The same body size is fine where the request carries that much.
    std::string save = "data=" + std::string(20000, 'x');
    EXPECT_EQ(rawRequest(server.port(), post("saveData.php", withLength(save), save)).status, 400);
}

TEST_P(HttpFraming, ContinueThenAnswer) {
    RawConnection connection(server.port());
    const std::string body = loginBody();
    connection.send(post("login.php", withLength(body) + "Expect: 100-continue\r\n", ""));
    EXPECT_EQ(connection.readReply(true).status, 100);
    connection.send(body);
    EXPECT_EQ(connection.readReply().status, 200);
}

TEST_P(HttpFraming, PipelinedRequestsAreAnsweredInOrder) {
    RawConnection connection(server.port());
    const std::string body = loginBody();
    connection.send(post("login.php", withLength(body), body) +
                    "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                    post("login.php", withLength(body), body));
    RawReply first = connection.readReply();
    RawReply health = connection.readReply();
    RawReply second = connection.readReply();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(health.status, 200);
    EXPECT_NE(health.body.find("\"status\":\"ok\""), std::string::npos);
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(Document::parse(Encryption::Decrypt(first.body))["userIdDB"],
              Document::parse(Encryption::Decrypt(second.body))["userIdDB"]);
}

TEST_P(HttpFraming, MalformedRequestsAreTold) {
    EXPECT_EQ(rawRequest(server.port(), "NOT A REQUEST\r\n\r\n").status, 400);
    EXPECT_EQ(rawRequest(server.port(), "GET /health HTTP/1.1\r\nBad Header\r\n\r\n").status, 400);
    std::string huge = "GET /health HTTP/1.1\r\nX-Pad: " + std::string(64 * 1024, 'a') + "\r\n\r\n";
    EXPECT_EQ(rawRequest(server.port(), huge).status, 431);
    EXPECT_EQ(rawRequest(server.port(), "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n").status, 404);
}

INSTANTIATE_TEST_SUITE_P(Stores, HttpFraming, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
