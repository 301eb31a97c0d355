// Song files under mp3/ stay inside their folder; SIGTERM lets a request in flight finish.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"

namespace vorn::server::testing {
namespace {

namespace fs = std::filesystem;

std::string get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

TEST(Songs, ServesFolderFilesAndRefusesEveryWayOut) {
    TempDir dir;
    fs::create_directories(dir.path() / "songs");
    const std::string song(70000, '\x7f');
    std::ofstream(dir.path() / "songs" / "vorn_march.mp3", std::ios::binary) << song;
    std::ofstream(dir.path() / "songs" / ".hidden.mp3") << "hidden";
    std::ofstream(dir.path() / "secret.txt") << "SECRET";
    fs::create_symlink(dir.path() / "secret.txt", dir.path() / "songs" / "leak.mp3");
    ServerProcess server(dir.path(), {"--songs", (dir.path() / "songs").string()});

    RawReply ok = rawRequest(server.port(), get("/mp3/vorn_march.mp3"));
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, song);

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

TEST(Shutdown, SigtermFinishesTheRequestInFlight) {
    TempDir dir;
    ServerProcess server(dir.path());
    RawConnection connection(server.port());

    // A first exchange makes sure a worker holds this connection before the signal.
    const std::string body =
        "data=" + httplib::detail::encode_query_param(Encryption::Encrypt(
                      Document{{"userIdDB", -1}, {"deviceId", "d1"}}.dump()));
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
    ASSERT_TRUE(server.waitForLog("stopping after the requests in flight"));
    connection.send(body.substr(body.size() / 2));
    RawReply reply = connection.readReply();
    ASSERT_EQ(reply.status, 200);
    Document login = Document::parse(Encryption::Decrypt(reply.body));
    EXPECT_GT(login["userIdDB"].get<int>(), 0);

    EXPECT_EQ(server.waitForExit(), 0);
}

}  // namespace
}  // namespace vorn::server::testing
