// Song files under mp3/ stay inside their folder and honour byte ranges; SIGTERM lets a
// request in flight finish.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

namespace fs = std::filesystem;

// The target goes out exactly as given, so dot segments and percent escapes reach the server
// without a client library tidying them first.
std::string get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

class Songs : public StoreTest {};
class Shutdown : public StoreTest {};

TEST_P(Songs, ServesFolderFilesAndRefusesEveryWayOut) {
    fs::create_directories(dir.path() / "songs");
    const std::string song(70000, '\x7f');
    std::ofstream(dir.path() / "songs" / "vorn_march.mp3", std::ios::binary) << song;
    std::ofstream(dir.path() / "songs" / ".hidden.mp3") << "hidden";
    std::ofstream(dir.path() / "secret.txt") << "SECRET";
    // The link's own name lies inside the folder; following it is what leads out, so a check on
    // the text of the path alone would miss it.
    fs::create_symlink(dir.path() / "secret.txt", dir.path() / "songs" / "leak.mp3");
    ServerProcess server(dir.path(), withStore({"--songs", (dir.path() / "songs").string()}));

    // Shows that the folder is being served; without it a server that answers 404 to everything
    // would pass the loop below.
    RawReply ok = rawRequest(server.port(), get("/mp3/vorn_march.mp3"));
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, song);

    // The same ways out in different spellings: plain, escaped once, and escaped twice, where
    // %252e decodes to %2e and a second decoding gives the dot. %00 would cut a C string after
    // vorn_march.mp3, a file that exists.
    const char* attempts[] = {
        "/mp3/../secret.txt",          "/mp3/%2e%2e/secret.txt",  "/mp3/..%2fsecret.txt",
        "/mp3/%2E%2E%2Fsecret.txt",    "/mp3/%252e%252e%252fsecret.txt",
        "/mp3/..%5csecret.txt",        "/mp3//etc/passwd",        "/mp3/%2fetc%2fpasswd",
        "/mp3/leak.mp3",               "/mp3/.hidden.mp3",        "/mp3/vorn_march.mp3%00.txt",
        "/mp3/",                       "/mp3/../content/Map.json", "/mp3/songs/../../secret.txt",
    };
    for (const char* target : attempts) {
        SCOPED_TRACE(target);
        RawReply reply = rawRequest(server.port(), get(target));
        EXPECT_TRUE(reply.status == 404 || reply.status == 400) << reply.status;
        EXPECT_EQ(reply.body.find("SECRET"), std::string::npos);
        EXPECT_EQ(reply.body.find("cities"), std::string::npos);
    }
}

std::string getRange(const std::string& target, const std::string& range) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: " + range +
           "\r\nConnection: close\r\n\r\n";
}

TEST_P(Songs, ByteRangesArePartsOrTheWholeFileOr416) {
    fs::create_directories(dir.path() / "songs");
    std::string song;
    // Byte i holds i % 251, so a slice from a wrong offset differs from the expected one unless it
    // is off by a multiple of 251.
    for (int i = 0; i < 1000; ++i) song += static_cast<char>(i % 251);
    std::ofstream(dir.path() / "songs" / "march.mp3", std::ios::binary) << song;
    ServerProcess server(dir.path(), withStore({"--songs", (dir.path() / "songs").string()}));

    struct Case {
        const char* range;
        int status;
        std::string body;
        const char* contentRange;  // expected Content-Range header, or nullptr for none
    };
    // Both ends of a range count, so 10-19 is 10 bytes. An end past the file is cut to 999, and -5
    // means the last five, 995 to 999. Offset 1000 is one past the end and -0 asks for no bytes,
    // hence 416. Several ranges at once, or an unreadable one, give the whole file.
    const Case cases[] = {
        {"bytes=10-19", 206, song.substr(10, 10), "bytes 10-19/1000"},
        {"bytes=990-", 206, song.substr(990), "bytes 990-999/1000"},
        {"bytes=-5", 206, song.substr(995), "bytes 995-999/1000"},
        {"bytes=900-5000", 206, song.substr(900), "bytes 900-999/1000"},
        {"bytes=0-9,20-29", 200, song, nullptr},
        {"bytes=0-0,1000-", 200, song, nullptr},
        {"bytes=1000-", 416, "range not satisfiable", "bytes */1000"},
        {"bytes=5000-6000", 416, "range not satisfiable", "bytes */1000"},
        {"bytes=-0", 416, "range not satisfiable", "bytes */1000"},
        {"bytes=oops", 200, song, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        RawReply reply = rawRequest(server.port(), getRange("/mp3/march.mp3", c.range));
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        if (c.contentRange)
            EXPECT_NE(reply.headers.find(std::string("Content-Range: ") + c.contentRange),
                      std::string::npos)
                << reply.headers;
        else
            EXPECT_EQ(reply.headers.find("Content-Range"), std::string::npos) << reply.headers;
    }

    // Several ranges in turn on one kept-alive connection, each with exactly its bytes; a HEAD
    // between them tells the length and sends no body.
    RawConnection connection(server.port());
    // From 999 the request is 999-1000: the server must cut it to one byte, and substr with length
    // 2 stops at the end of song just the same.
    for (int start : {0, 500, 999}) {
        connection.send("GET /mp3/march.mp3 HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=" +
                        std::to_string(start) + "-" + std::to_string(start + 1) + "\r\n\r\n");
        RawReply reply = connection.readReply();
        ASSERT_EQ(reply.status, 206);
        EXPECT_EQ(reply.body, song.substr(static_cast<std::size_t>(start), 2));
        connection.send("HEAD /mp3/march.mp3 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // A reply to HEAD announces 1000 bytes but has none behind it. Waiting for them would
        // stall, or eat into the next reply on this connection.
        RawReply head = connection.readReply(true);
        ASSERT_EQ(head.status, 200);
        EXPECT_NE(head.headers.find("Content-Length: 1000"), std::string::npos) << head.headers;
    }
}

TEST_P(Songs, RefusedPathsAreLoggedEscaped) {
    fs::create_directories(dir.path() / "songs");
    ServerProcess server(dir.path(), withStore({"--songs", (dir.path() / "songs").string()}));
    // %0a decodes to a newline, which unescaped would let the request start a log line of its own.
    RawReply reply = rawRequest(server.port(), get("/mp3/%c0%ae%0aforged"));
    EXPECT_EQ(reply.status, 404);
    EXPECT_TRUE(server.waitForLog("mp3 refused (404): /mp3/\\xc0\\xae\\x0aforged"));
}

TEST_P(Shutdown, SigtermFinishesTheRequestInFlight) {
    ServerProcess server(dir.path(), withStore());
    RawConnection connection(server.port());

    // A first exchange makes sure a worker holds this connection before the signal.
    const std::string body =
        "data=" + httplib::detail::encode_query_param(Encryption::Encrypt(
                      Document{{"userIdDB", -1}, {"deviceId", "d1"}}.dump()));
    // Content-Length is the full body size whatever part is passed, so after half a body the
    // server still has a request to wait for.
    auto request = [&](const std::string& part) {
        return "POST /login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + part;
    };
    connection.send(request(body));
    ASSERT_EQ(connection.readReply().status, 200);

    // Half a request, then the signal, then the rest.
    connection.send(request(body.substr(0, body.size() / 2)));
    server.signal(SIGTERM);
    // Waiting for this line proves that the stop began while the body was incomplete; sent
    // earlier, the rest could be answered before the signal was noticed.
    ASSERT_TRUE(server.waitForLog("stopping after the requests in flight"));
    connection.send(body.substr(body.size() / 2));
    RawReply reply = connection.readReply();
    ASSERT_EQ(reply.status, 200);
    Document login = Document::parse(Encryption::Decrypt(reply.body));
    // The request claimed -1, so a positive number shows that the login was carried out.
    EXPECT_GT(login["userIdDB"].get<int>(), 0);

    EXPECT_EQ(server.waitForExit(), 0);
}

TEST_P(Shutdown, SigtermAndSigintEachStopAnIdleServerCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Each server is destroyed at the end of its turn, before the next one starts on the same
        // store.
        ServerProcess server(dir.path(), withStore());
        ASSERT_EQ(server.post("checkServer.php", Document{{"userIdDB", -1}}).status, 200);
        server.signal(signal);
        EXPECT_EQ(server.waitForExit(), 0);
        EXPECT_TRUE(server.waitForLog("vorn-server stopped"));
    }
}

// Each suite needs its own line, as the TEST_P bodies run only when instantiated.
INSTANTIATE_TEST_SUITE_P(Stores, Songs, kBothBackends, backendName);
INSTANTIATE_TEST_SUITE_P(Stores, Shutdown, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
